#!/usr/bin/env bash
# The web job: builds the browser build and runs its tests (tests/web): every bundled scenario
# under Node against the native build's event stream, and the page in headless Chromium on a
# phone-sized touch screen. SNIPER_NATIVE names the native sniper to compare with (default
# build/ci/app/sniper, which ./test.sh builds first).
set -euo pipefail
cd "$(dirname "$0")/.."
paths=$(scripts/build_web.sh | tail -1)
# shellcheck source=/dev/null
. "$paths"
export SNIPER_NATIVE=${SNIPER_NATIVE:-$PWD/build/ci/app/sniper}
[ -x "$SNIPER_NATIVE" ] || { echo "test_web: no native sniper at $SNIPER_NATIVE (build the ci preset first)" >&2; exit 1; }
export SNIPER_WEB_NODE_MODULES
# One after the other: the page test's timing is a browser's, best not shared with the replays.
node --test tests/web/hashes.test.mjs tests/web/bot.test.mjs
node --test tests/web/page.test.mjs
