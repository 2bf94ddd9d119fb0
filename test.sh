#!/usr/bin/env bash
# Sets everything up, builds with warnings as errors, and runs every test; then again under the
# sanitizers, with the fuzzers.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
# Drawing tests render through Mesa's software rasteriser without any display.
export SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null
ctest --preset ci "$@"
# The same suite and every scenario again under AddressSanitizer and UndefinedBehaviorSanitizer
# (clang, its own build folder), with the fuzzers: their regression inputs, then 25 s each.
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan "$@"
