#!/usr/bin/env bash
# Installs what the build needs (Debian packages), once. Safe to run again: it only installs
# what is missing. Uses sudo unless already root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  xvfb xauth mesa-utils libgl1-mesa-dri libegl-dev libgles-dev
  libsdl2-dev libepoxy-dev libstb-dev libbullet-dev librecast-dev libopenal-dev
  libsqlite3-dev nlohmann-json3-dev libfmt-dev libcli11-dev libgtest-dev libgmock-dev googletest
  libbenchmark-dev libglm-dev fonts-dejavu-core libtinygltf-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
