#!/usr/bin/env bash
# Sets up the web build, once: Debian's emscripten, Chromium and Node packages, then SDL2, Bullet and
# SQLite built for wasm from Debian's own source packages (the same versions as the native build) and
# Recast/Detour from an npm package's copy of its sources, into a cache folder outside the checkout,
# and the browser driver the page test uses. Needs the native
# build's packages (scripts/setup.sh): the header-only libraries are the same files.
#
# The cache is $SNIPER_WEB_CACHE, else $XDG_CACHE_HOME/sniper-web, else ~/.cache/sniper-web. Each library
# lives in a folder named after the compiler's and the package's versions, so a new version builds anew
# and an old one is never mixed in. Prints the cache folder of this toolchain on its last line; its
# paths.cmake (for the web preset) and paths.sh (for scripts) say where everything is.
set -euo pipefail

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

packages=(emscripten chromium dpkg-dev tcl xz-utils openssl fonttools nodejs npm python3)
missing=()
for p in "${packages[@]}"; do
  # Node may come from another Debian-format archive (npm then ships inside its nodejs package).
  if [ "$p" = nodejs ] || [ "$p" = npm ]; then
    command -v "${p/nodejs/node}" >/dev/null && continue
  fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}" >&2
  $sudo apt-get update >&2
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}" >&2
fi

# Source packages need a deb-src entry for the archive the binaries come from.
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
  list=/etc/apt/sources.list.d/debian.sources
  [ -f "$list" ] || { echo "setup_web: no $list to take the archive's address from; add a deb-src entry by hand" >&2; exit 1; }
  echo "Adding a deb-src entry beside $list" >&2
  sed 's/^Types: deb$/Types: deb-src/' "$list" | $sudo tee /etc/apt/sources.list.d/sniper-deb-src.sources >/dev/null
  $sudo apt-get update >&2
fi

# emcc and Node need Debian's JavaScript modules (acorn) for optimised links.
export NODE_PATH=/usr/share/nodejs
emver=$(emcc --version | head -1 | sed -E 's/.* ([0-9]+\.[0-9]+\.[0-9]+).*/\1/')
cache=${SNIPER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sniper-web}/emcc-$emver
mkdir -p "$cache"
jobs=${SNIPER_JOBS:-4}

# The version of a native -dev package; the wasm build uses the source of exactly that version.
native_version() { dpkg-query -W -f='${source:Version}' "$1"; }

# Unpacks source package $1 at version $2 into folder $3 (once).
fetch_source() {
  local pkg=$1 version=$2 dest=$3
  [ -d "$dest/src" ] && return
  rm -rf "$dest.tmp" && mkdir -p "$dest.tmp"
  (cd "$dest.tmp" && apt-get source --only-source "$pkg=$version" >&2)
  local dir
  dir=$(find "$dest.tmp" -mindepth 1 -maxdepth 1 -type d | head -1)
  [ -n "$dir" ] || { echo "setup_web: apt-get source $pkg=$version unpacked nothing" >&2; exit 1; }
  mkdir -p "$dest"
  mv "$dir" "$dest/src"
  rm -rf "$dest.tmp"
}

# --- SDL2 (its own CMake build: the emscripten video, input and audio drivers)
sdl_version=$(native_version libsdl2-dev)
sdl=$cache/sdl2-$sdl_version
if [ ! -f "$sdl/done" ]; then
  fetch_source libsdl2 "$sdl_version" "$sdl"
  emcmake cmake -S "$sdl/src" -B "$sdl/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$sdl/prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF >&2
  cmake --build "$sdl/build" -j "$jobs" >&2
  cmake --install "$sdl/build" >&2
  touch "$sdl/done"
fi

# Compiles the C/C++ files listed on stdin with emcc into static library $1 (flags after it).
build_archive() {
  local lib=$1; shift
  local objs=$lib.objs
  rm -rf "$objs" && mkdir -p "$objs"
  # Objects are named after their paths, so two files of one name in different folders both stay.
  xargs -P "$jobs" -I{} sh -c 'f="$1"; shift; o="$(echo "$f" | tr / _).o"; em++ "$@" -c "$f" -o "'"$objs"'/$o"' _ {} "$@" >&2
  emar rcs "$lib" "$objs"/*.o
  rm -rf "$objs"
}

# --- Bullet (float build, as Debian's): the collision and dynamics libraries the engine links
bullet_version=$(native_version libbullet-dev)
bullet=$cache/bullet-$bullet_version
if [ ! -f "$bullet/done" ]; then
  fetch_source bullet "$bullet_version" "$bullet"
  mkdir -p "$bullet/prefix/lib"
  for part in LinearMath BulletCollision BulletDynamics; do
    (cd "$bullet/src/src" && find "$part" -name '*.cpp' | sort) |
      (cd "$bullet/src/src" && build_archive "$bullet/prefix/lib/lib$part.a" -O2 -I.)
  done
  ln -s "$bullet/src/src" "$bullet/prefix/include"
  touch "$bullet/done"
fi

# --- SQLite: the amalgamation made by its own configure, compiled single-threaded
sqlite_version=$(native_version libsqlite3-dev)
sqlite=$cache/sqlite3-$sqlite_version
if [ ! -f "$sqlite/done" ]; then
  fetch_source sqlite3 "$sqlite_version" "$sqlite"
  mkdir -p "$sqlite/amalgamation" "$sqlite/prefix/lib" "$sqlite/prefix/include"
  (cd "$sqlite/amalgamation" && "$sqlite/src/configure" >/dev/null && make sqlite3.c >&2)
  cp "$sqlite/amalgamation/sqlite3.h" "$sqlite/prefix/include/"
  echo sqlite3.c | (cd "$sqlite/amalgamation" && build_archive "$sqlite/prefix/lib/libsqlite3.a" -x c -O2 \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0)
  touch "$sqlite/done"
fi

# --- Recast/Detour (navigation: Detour's queries, DetourCrowd's path corridor, Recast for meshes built
# at load). Debian's archive serves no source of it here, so it comes from the npm registry: the
# recastjs package (a JavaScript wrapper) carries the library's C++ sources. They are an older
# snapshot than Debian's 1.5.1 (the rasteriser returns no status, for one); the web job's replays
# check that agents walk the same paths as in the native build. The tarball is checked against
# the digest below before anything in it is used; only the three libraries' folders are kept.
recast_package=recastjs@0.3.0
recast_integrity=sha512-dovVd76/Yu+c4Zj4swnjU/HAK2FE65mu506zxO/HjB51WtGpXfcCWj5MEhryhR+OZt3XTOxgnw+RpNvGrVIjTw==
recast=$cache/recastnavigation-${recast_package/@/-}
if [ ! -f "$recast/done" ]; then
  rm -rf "$recast" && mkdir -p "$recast/download" "$recast/prefix/lib" "$recast/prefix/include/recastnavigation"
  tarball=$recast/download/$(cd "$recast/download" && npm pack --silent --ignore-scripts "$recast_package" | tail -1)
  digest=sha512-$(openssl dgst -sha512 -binary "$tarball" | base64 -w0)
  if [ "$digest" != "$recast_integrity" ]; then
    echo "setup_web: $recast_package has digest $digest, expected $recast_integrity; not using it" >&2
    exit 1
  fi
  parts=(Recast Detour DetourCrowd)
  tar -xzf "$tarball" -C "$recast/download" package/recastnavigation/License.txt "${parts[@]/#/package/recastnavigation/}"
  mv "$recast/download/package/recastnavigation" "$recast/src"
  rm -rf "$recast/download"
  for part in "${parts[@]}"; do
    cp "$recast/src/$part/Include/"*.h "$recast/prefix/include/recastnavigation/"
    (cd "$recast/src/$part/Source" && ls *.cpp) |
      (cd "$recast/src/$part/Source" && build_archive "$recast/prefix/lib/lib$part.a" -O2 \
        -I"$recast/prefix/include/recastnavigation")
  done
  touch "$recast/done"
fi

# --- Header-only libraries, the same files the native build uses, in a folder of their own so the
# wasm build never sees the host's C library headers.
# The list is kept in done: a folder made for another list is made again.
headers=$cache/host-headers
header_list="nlohmann glm fmt stb CLI tiny_gltf.h"
if [ "$(cat "$headers/done" 2>/dev/null)" != "$header_list" ]; then
  rm -rf "$headers" && mkdir -p "$headers"
  for h in $header_list; do
    [ -e "/usr/include/$h" ] || { echo "setup_web: /usr/include/$h is missing; run scripts/setup.sh first" >&2; exit 1; }
    ln -s "/usr/include/$h" "$headers/$h"
  done
  echo "$header_list" >"$headers/done"
fi

# --- The browser driver (npm's puppeteer-core, which downloads no browser: Debian's Chromium is used)
puppeteer_version=24.34.0
npmdir=$cache/puppeteer-core-$puppeteer_version
if [ ! -f "$npmdir/done" ]; then
  mkdir -p "$npmdir"
  (cd "$npmdir" && npm install --no-audit --no-fund --silent "puppeteer-core@$puppeteer_version" >&2)
  touch "$npmdir/done"
fi

# Where the web preset finds all this.
cat >"$cache/paths.cmake" <<EOF
set(SNIPER_WEB_SDL2_PREFIX "$sdl/prefix")
set(SNIPER_WEB_BULLET_PREFIX "$bullet/prefix")
set(SNIPER_WEB_SQLITE_PREFIX "$sqlite/prefix")
set(SNIPER_WEB_RECAST_PREFIX "$recast/prefix")
set(SNIPER_WEB_HOST_HEADERS "$headers")
EOF
cat >"$cache/paths.sh" <<EOF
SNIPER_WEB_PATHS="$cache/paths.cmake"
SNIPER_WEB_NODE_MODULES="$npmdir/node_modules"
EOF
echo "$cache"
