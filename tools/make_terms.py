#!/usr/bin/env python3
"""Writes content/i18n/terms.json from tools/terms_source.py.

    tools/make_terms.py          write the table
    tools/make_terms.py --check  exit 1 when the committed table differs from what this writes
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from terms_source import TERMS  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "i18n", "terms.json")


def render():
    doc = {key: {"en": en, "ru": ru} for key, (en, ru) in TERMS.items()}
    return json.dumps(doc, ensure_ascii=False, indent=2) + "\n"


def main(argv):
    text = render()
    if "--check" in argv:
        try:
            with open(OUT, encoding="utf-8") as f:
                committed = f.read()
        except OSError as e:
            print(f"make_terms: cannot read {OUT}: {e}", file=sys.stderr)
            return 1
        if committed != text:
            print("make_terms: content/i18n/terms.json is stale: edit tools/terms_source.py and run "
                  "python3 tools/make_terms.py", file=sys.stderr)
            return 1
        return 0
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
