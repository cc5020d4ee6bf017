#!/usr/bin/env bash
# The committed textures are exactly what tools/make_textures.py makes: edit the script, not its output.
set -uo pipefail
cd "$2" && python3 tools/make_textures.py --check
