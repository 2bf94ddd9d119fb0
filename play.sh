#!/usr/bin/env bash
# Sets everything up and starts the game. Without a display it plays the built-in headless demo.
# --web: builds the browser build instead and serves its page on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  exec scripts/play_web.sh
fi
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target sniper
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/app/sniper "$@"
else
  exec build/release/app/sniper --headless --demo "$@"
fi
