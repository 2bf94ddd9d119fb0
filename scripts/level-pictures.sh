#!/usr/bin/env bash
# Draws the level panel's pictures (each level's opening view) into content/textures/Level_NN.png;
# run after changing a level's look. Needs no display (SDL's offscreen driver).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev --target sniper
SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null build/dev/app/sniper --level-pictures --content content "$@"
