#!/usr/bin/env bash
# Builds the browser build and serves its page on this machine only (127.0.0.1). Open the printed
# address in a browser; SNIPER_WEB_PORT picks the port (default 8080).
set -euo pipefail
cd "$(dirname "$0")/.."
port=${SNIPER_WEB_PORT:-8080}
scripts/build_web.sh >/dev/null
echo "The game is at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/page
