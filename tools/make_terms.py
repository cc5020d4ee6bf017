#!/usr/bin/env python3
"""Writes content/i18n/terms.json from tools/terms_source.py.

    tools/make_terms.py          write the table
    tools/make_terms.py --check  exit 1 when the committed table differs from what this writes
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from generated import Outputs  # noqa: E402
from terms_source import TERMS  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "i18n", "terms.json")


def render():
    doc = {key: {"en": en, "ru": ru} for key, (en, ru) in TERMS.items()}
    return json.dumps(doc, ensure_ascii=False, indent=2) + "\n"


def main(argv):
    out = Outputs("make_terms.py", argv)
    out.text(OUT, render())
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
