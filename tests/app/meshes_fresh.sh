#!/usr/bin/env bash
# The committed meshes are exactly what tools/make_meshes.py makes: edit the script, not its output.
set -uo pipefail
cd "$2" && python3 tools/make_meshes.py --check
