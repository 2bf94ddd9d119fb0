#!/usr/bin/env bash
# Sets everything up and starts the game. Without a display it plays the built-in headless demo.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target sniper
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/app/sniper "$@"
else
  exec build/release/app/sniper --headless --demo "$@"
fi
