"""Writes a generator's files, or with --check only compares them with what is committed.

Every content script in tools/ goes through this, so "edit the script, not its output" is
checked the same way everywhere: texts byte for byte, PNG images by their pixels.
"""
import os

import pngfile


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
