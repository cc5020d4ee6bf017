#!/usr/bin/env bash
# The committed term table is exactly what tools/make_terms.py writes from tools/terms_source.py.
set -uo pipefail
cd "$2" && python3 tools/make_terms.py --check
