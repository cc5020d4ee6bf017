#!/usr/bin/env python3
"""Writes content/i18n/terms.json from tools/terms_source.py."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from terms_source import TERMS  # noqa: E402

out = os.path.join(os.path.dirname(__file__), "..", "content", "i18n", "terms.json")
doc = {key: {"en": en, "ru": ru} for key, (en, ru) in TERMS.items()}
with open(out, "w", encoding="utf-8") as f:
    json.dump(doc, f, ensure_ascii=False, indent=2)
    f.write("\n")
