#!/usr/bin/env python3
"""Serves the built page (build/web/page) over HTTP, standard library only.

    web/serve.py [--host ADDR] [--port N] [--dir DIR]

127.0.0.1 by default: browsers run the service worker (the offline start) only on localhost or
https. --host 0.0.0.0 (or the machine's address) lets a phone on the same network play.
"""
import argparse
import functools
import gzip
import http.server
import os
import sys
import threading

TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".data": "application/octet-stream",
         ".js": "text/javascript", ".html": "text/html; charset=utf-8", ".png": "image/png"}


COMPRESSED = (".wasm", ".data", ".js", ".html")
_packed = {}  # path -> (mtime, gzip bytes)
_packed_lock = threading.Lock()


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def do_GET(self):
        # The module and the content shrink to a third or less: sent gzipped where the browser takes it.
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if (not path.endswith(COMPRESSED) or "gzip" not in self.headers.get("Accept-Encoding", "")
                or not os.path.isfile(path)):
            return super().do_GET()
        mtime = os.stat(path).st_mtime
        with _packed_lock:
            hit = _packed.get(path)
            if not hit or hit[0] != mtime:
                with open(path, "rb") as f:
                    hit = _packed[path] = (mtime, gzip.compress(f.read(), 6))
        body = hit[1]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def end_headers(self):
        # The service worker keeps its own copy; the browser's HTTP cache must not pin an old one.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if os.environ.get("STILLHOUSE_SERVE_LOG"):
            super().log_message(fmt, *args)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description="Serve the Still House web build.")
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=8080)
    p.add_argument("--dir", default=os.path.join(here, "..", "build", "web", "page"))
    a = p.parse_args(argv)
    if not os.path.isfile(os.path.join(a.dir, "game.wasm")):
        print(f"serve: no build in {a.dir} (run scripts/web)", file=sys.stderr)
        return 1
    server = http.server.ThreadingHTTPServer((a.host, a.port), functools.partial(Handler, directory=a.dir))
    host, port = server.server_address[:2]
    shown = "127.0.0.1" if host in ("127.0.0.1", "localhost") else host
    print(f"Still House: http://{shown}:{port}/", flush=True)
    if host not in ("127.0.0.1", "localhost", "::1"):
        print("  (over plain http on the network the game plays, but without the offline cache)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
