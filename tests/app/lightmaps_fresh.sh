#!/usr/bin/env bash
# The committed lightmaps were baked from the house as it stands: after tools/make_house.py (or
# an edit of the materials or meshes the house uses), run tools/bake_lights.py and commit.
set -uo pipefail
cd "$2" && python3 tools/bake_lights.py --check
