#!/usr/bin/env bash
# Optional: what the art pipeline needs on top of scripts/setup.sh, for those who change the
# models (art/build_all.sh). Building, testing and playing need none of it: the exported
# .glb files are committed. Blender's glTF exporter needs NumPy, which Debian only recommends.
set -euo pipefail
packages=(blender python3-numpy)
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
