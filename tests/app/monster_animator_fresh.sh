#!/usr/bin/env bash
# The committed monster animator is exactly what tools/make_monster_animator.py makes.
set -uo pipefail
cd "$2" && python3 tools/make_monster_animator.py --check
