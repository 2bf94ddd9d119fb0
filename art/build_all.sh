#!/usr/bin/env bash
# Regenerates every exported asset from its script: each art/<group>/<name>.py (not art/lib)
# runs in Blender, headless, and writes its .glb files into content/models. The exports are
# committed, so only artists need this (scripts/setup_art.sh installs Blender).
#
#   art/build_all.sh              all scripts
#   art/build_all.sh people       only the scripts of art/people
set -euo pipefail
cd "$(dirname "$0")/.."
command -v blender >/dev/null || { echo "blender is missing: run scripts/setup_art.sh" >&2; exit 1; }
out="$PWD/content/models"
groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=($(cd art && find . -mindepth 1 -maxdepth 1 -type d ! -name lib -printf '%f\n' | sort))
for group in "${groups[@]}"; do
  for script in art/"$group"/*.py; do
    [ -e "$script" ] || continue
    echo "== $script"
    log=$(mktemp)
    # Blender exits 0 even when the script fails: look for Python's traceback as well.
    if ! blender -b --factory-startup --python-exit-code 1 --python "$script" -- "$out" >"$log" 2>&1 ||
        grep -q "^Traceback" "$log"; then
      cat "$log" >&2
      rm -f "$log"
      echo "FAILED: $script" >&2
      exit 1
    fi
    grep -E "^(wrote|.* triangles)" "$log" || true
    rm -f "$log"
  done
done
