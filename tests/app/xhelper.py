#!/usr/bin/env python3
"""Helpers for the window tests: PNG statistics and comparisons, and closing a window the way
a window manager does (WM_DELETE_WINDOW), which xdotool cannot do without one.

  xhelper.py stats A.png        -> "<distinct colours> <mean brightness>"
  xhelper.py diff A.png B.png   -> mean absolute difference per channel (0-255)
  xhelper.py close WINDOW_ID    -> asks the window to close
"""
import ctypes
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width, height, ctype = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise SystemExit(f"{path}: only 8-bit RGB(A) non-interlaced PNGs")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    pixels = [row[x * bpp:x * bpp + 3] for row in rows for x in range(width)]
    return width, height, pixels


def close(window):
    x = ctypes.cdll.LoadLibrary("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    d = x.XOpenDisplay(None)
    if not d:
        raise SystemExit("no display")

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 24)]

    ev = ClientMessage()
    ev.type = 33  # ClientMessage
    ev.window = window
    ev.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
    ev.format = 32
    ev.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
    ev.data[1] = 0  # CurrentTime
    x.XSendEvent(d, window, 0, 0, ctypes.byref(ev))
    x.XFlush(d)


def main():
    cmd = sys.argv[1]
    if cmd == "stats":
        _, _, px = read_png(sys.argv[2])
        mean = sum(sum(p) for p in px) / (3 * len(px))
        print(len(set(px)), round(mean, 1))
    elif cmd == "diff":
        wa, ha, a = read_png(sys.argv[2])
        wb, hb, b = read_png(sys.argv[3])
        if (wa, ha) != (wb, hb):
            print(255)
            return
        # Optionally only inside a box given as fractions of the picture: x0 y0 x1 y1 (top-left origin).
        if len(sys.argv) == 8:
            x0, y0, x1, y1 = (float(v) for v in sys.argv[4:8])
            rows = range(int(y0 * ha), int(y1 * ha))
            cols = range(int(x0 * wa), int(x1 * wa))
            idx = [r * wa + c for r in rows for c in cols]
            a = [a[i] for i in idx]
            b = [b[i] for i in idx]
        total = sum(abs(p[i] - q[i]) for p, q in zip(a, b) for i in range(3))
        print(round(total / (3 * max(len(a), 1)), 2))
    elif cmd == "close":
        close(int(sys.argv[2], 0))
    else:
        raise SystemExit(f"unknown command {cmd}")


if __name__ == "__main__":
    main()
