#!/usr/bin/env python3
"""The web build navigates as the desktop build does: nav_table's output from both (the house's
polygon count, then each of 4096 fixed paths' status, corner count and length) must agree,
lengths to a millimetre.

    nav_parity.py NATIVE_NAV_TABLE WEB_NAV_TABLE_JS CONTENT_DIR

Exit 77 when the native build has no nav_table yet (build the default preset first).
"""
import os
import subprocess
import sys


def table(cmd):
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs", NODE_OPTIONS="--no-experimental-fetch")
    out = subprocess.run(cmd, capture_output=True, text=True, timeout=240, env=env)
    if out.returncode != 0:
        sys.exit(f"FAIL: {' '.join(cmd)} exited {out.returncode}: {out.stderr[-2000:]}")
    return out.stdout.splitlines()


def main(native, web, content):
    if not os.access(native, os.X_OK):
        print(f"skipped: no native table writer at {native} (build the default preset first)")
        return 77
    a = table([native, content])
    b = table(["node", web, content])
    if not a or a[0] != b[0]:
        print(f"FAIL: the meshes differ: native '{a[0] if a else ''}', web '{b[0] if b else ''}'")
        return 1
    if len(a) != 4097 or len(b) != 4097:
        print(f"FAIL: {len(a) - 1} native and {len(b) - 1} web paths, 4096 wanted")
        return 1
    differ = []
    for x, y in zip(a[1:], b[1:]):
        i, sx, cx, lx = x.split()
        _, sy, cy, ly = y.split()
        if sx != sy or cx != cy or abs(float(lx) - float(ly)) > 1e-3:
            differ.append(f"path {i}: native status {sx}, {cx} corners, {lx} m; web status {sy}, {cy} corners, {ly} m")
    if differ:
        print(f"FAIL: {len(differ)} of 4096 paths differ:\n" + "\n".join(differ[:20]))
        return 1
    complete = sum(1 for x in a[1:] if x.split()[1] == "0")
    print(f"ok: {a[0]} on both builds; 4096 of 4096 paths equal ({complete} complete)")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
