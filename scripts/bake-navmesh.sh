#!/usr/bin/env bash
# Bakes every level's nav mesh into content/navmesh/ (run after changing level geometry; a
# content test fails while a bake no longer matches its level).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev --target sniper
build/dev/app/sniper --bake-navmesh --content content "$@"
