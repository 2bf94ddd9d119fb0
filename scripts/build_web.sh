#!/usr/bin/env bash
# Sets up and builds the browser build (the web preset, in build/web): the page in build/web/page
# and the Node program build/web/app/sniper.js. Prints the setup's paths.sh on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >&2
cache=$(scripts/setup_web.sh | tail -1)
# shellcheck source=/dev/null
. "$cache/paths.sh"
export NODE_PATH=/usr/share/nodejs
cmake --preset web -DSNIPER_WEB_PATHS="$SNIPER_WEB_PATHS" >/dev/null
cmake --build --preset web -j "${SNIPER_JOBS:-4}" >&2
echo "$cache/paths.sh"
