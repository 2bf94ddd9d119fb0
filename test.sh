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
# A failing fuzzer's findings are printed last, where a short excerpt of the log still shows them.
fuzz_findings() {
  local f
  for f in build/asan/fuzz/artifacts/*; do
    [ -f "$f" ] && echo "fuzz finding $f ($(wc -c <"$f") bytes, base64): $(head -c 1024 "$f" | base64 -w0)"
  done
  grep -h -m4 -E "^SUMMARY|ERROR: libFuzzer|==ERROR" build/asan/Testing/Temporary/LastTest.log || true
}
phase "fuzz" ctest --preset asan -L fuzz "$@" || { status=$?; fuzz_findings; exit $status; }
# The browser build and its tests: each bundled scenario under Node against the native stream,
# the page in headless Chromium. Left out only when asked (SNIPER_SKIP_WEB=1), and said so.
if [ "${SNIPER_SKIP_WEB:-0}" = 1 ]; then
  echo "test.sh: the web job is skipped (SNIPER_SKIP_WEB=1)"
else
  SNIPER_NATIVE="$PWD/build/ci/app/sniper" phase "web" scripts/test_web.sh
fi
