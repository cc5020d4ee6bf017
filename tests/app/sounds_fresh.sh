#!/usr/bin/env bash
# The committed sound recipes are exactly what tools/make_sounds.py writes.
set -uo pipefail
cd "$2" && python3 tools/make_sounds.py --check
