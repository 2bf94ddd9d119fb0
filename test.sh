#!/usr/bin/env bash
# Sets everything up, builds with warnings as errors, and runs every test; then again under the
# sanitizers, with the fuzzers. Each phase ends with its wall and CPU time (see the CI budget).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
phase() {
  local name=$1
  shift
  local TIMEFORMAT="[$name: %R s wall, %U s user, %S s sys]"
  time "$@"
}
cmake --preset ci >/dev/null
phase "ci build" cmake --build --preset ci
# Drawing tests render through Mesa's software rasteriser without any display.
export SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null
phase "ci tests" ctest --preset ci "$@"
# The same suite and every scenario again under AddressSanitizer and UndefinedBehaviorSanitizer
# (clang, its own build folder), with the fuzzers: their regression inputs, then 25 s each.
cmake --preset asan >/dev/null
phase "asan build" cmake --build --preset asan
phase "asan tests" ctest --preset asan -LE fuzz "$@"
phase "fuzz" ctest --preset asan -L fuzz "$@"
# The browser build and its tests: each bundled scenario under Node against the native stream,
# the page in headless Chromium. Left out only when asked (SNIPER_SKIP_WEB=1), and said so.
if [ "${SNIPER_SKIP_WEB:-0}" = 1 ]; then
  echo "test.sh: the web job is skipped (SNIPER_SKIP_WEB=1)"
else
  SNIPER_NATIVE="$PWD/build/ci/app/sniper" phase "web" scripts/test_web.sh
fi
