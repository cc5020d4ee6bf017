#!/usr/bin/env bash
# The committed icons and their descriptions are exactly what tools/make_icons.py draws.
set -uo pipefail
cd "$2" && python3 tools/make_icons.py --check
