"""Writes a generator's files, or with --check only compares them with what is committed.

Every content script in tools/ goes through this, so "edit the script, not its output" is
checked the same way everywhere: texts byte for byte, PNG images by their pixels.
"""
import json
import os

import pngfile


def dumps(value, indent=1, width=120):
    """JSON laid out as json.dumps(indent=...) lays it out, except that a list of numbers (a
    position, a colour, a size) stays on one line, and so does a short list or object of plain
    values and such lists: a scene reads as objects, not as a column of numbers, and a one-value
    edit is still a one-line diff."""
    def number(v):
        return isinstance(v, (int, float)) and not isinstance(v, bool)

    def nesting(v):
        if isinstance(v, list) and all(number(x) for x in v):
            return 0
        members = v.values() if isinstance(v, dict) else v if isinstance(v, list) else ()
        return 1 + max((nesting(x) for x in members), default=0) if isinstance(v, (list, dict)) else 0

    def flat(v):
        return nesting(v) <= 1

    def write(v, depth):
        if isinstance(v, list) and v and all(number(x) for x in v):
            return "[" + ", ".join(json.dumps(x) for x in v) + "]"
        members = v.values() if isinstance(v, dict) else v if isinstance(v, list) else ()
        if members and all(flat(x) for x in members):
            line = json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
            if indent * depth + len(line) <= width:
                return line
        if isinstance(v, dict) and v:
            parts = [json.dumps(str(k), ensure_ascii=False) + ": " + write(x, depth + 1) for k, x in v.items()]
            opening, closing = "{", "}"
        elif isinstance(v, list) and v:
            parts = [write(x, depth + 1) for x in v]
            opening, closing = "[", "]"
        else:
            return json.dumps(v, ensure_ascii=False)
        inner = "\n" + " " * (indent * (depth + 1))
        return opening + inner + ("," + inner).join(parts) + "\n" + " " * (indent * depth) + closing

    return write(value, 0)


class Outputs:
    def __init__(self, script, argv):
        self.script = script
        self.check = "--check" in argv
        self.stale = []

    def text(self, path, text):
        if self.check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                self.stale.append(path)
            return
        os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def png(self, path, width, height, pixels):
        if self.check:
            try:
                with open(path, "rb") as f:
                    got = pngfile.decode(f.read())
            except OSError:
                got = None
            if got != (width, height, pixels):  # bytes and bytearray compare equal
                self.stale.append(path)
            return
        os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
        with open(path, "wb") as f:
            f.write(pngfile.encode(width, height, pixels))

    def finish(self):
        """The exit code: 1 when a committed file is stale (each named once)."""
        for path in dict.fromkeys(self.stale):
            print(f"{os.path.relpath(path)}: differs from tools/{self.script}; run it and commit")
        return 1 if self.stale else 0
