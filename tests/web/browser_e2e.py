#!/usr/bin/env python3
"""The web build in a real browser: serves build/web/page on 127.0.0.1 and plays it in headless
Chromium (SwiftShader's WebGL 2) over the DevTools protocol, with touches as on a phone held
sideways: the consent panel, the menu's play button, level 1 and its loading panel, a walk with
a joystick finger while a second finger turns the view, the pause panel, the pause a hidden tab
asks for, a rotation to portrait and back; then a reload (the consent and the progress must be
stored), and a reload with the server stopped (the service worker's copy must start the game).

    browser_e2e.py PAGE_DIR E2E_LAYOUT CONTENT_DIR SHOTS_DIR

Each step's screenshot lands in SHOTS_DIR and must differ from the one before (or match it,
where nothing may move). E2E_LAYOUT is the native build's tests/e2e_layout, which says where
the widgets are at the phone's size. Exit 0 when every step holds, 1 naming the first that does
not, 77 when no chromium is installed or no e2e_layout is built. The whole run is bounded (STILLHOUSE_E2E_TIMEOUT, 300 s).
"""
import json
import os
import signal
import subprocess
import sys
import struct
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import cdp  # noqa: E402

W, H, SCALE = 640, 360, 2  # CSS pixels of a phone in landscape, and its pixel ratio


START = time.monotonic()


def log(text):
    print(f"[{time.monotonic() - START:6.1f}] {text}", flush=True)


class Failed(Exception):
    pass


def decode_png(data):
    """(width, height, pixel bytes) of an 8-bit RGB or RGBA PNG, as Chromium writes them."""
    pos, idat = 8, b""
    while pos + 8 <= len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise Failed(f"unexpected screenshot format (depth {depth}, colour type {colour})")
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * bpp
    out = bytearray(height * stride)
    prev = bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - bpp] if i >= bpp else 0
            if f == 1:
                row[i] = (row[i] + left) & 255
            elif f == 2:
                row[i] = (row[i] + prev[i]) & 255
            elif f == 3:
                row[i] = (row[i] + ((left + prev[i]) >> 1)) & 255
            elif f == 4:
                up, ul = prev[i], prev[i - bpp] if i >= bpp else 0
                p = left + up - ul
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - ul)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else ul)) & 255
        out[y * stride:(y + 1) * stride] = row
        prev = row
    return width, height, bytes(out)


def mean_diff(a, b):
    """Mean difference per channel (0-255) of two small screenshots of the same size."""
    wa, ha, pa = a
    wb, hb, pb = b
    if (wa, ha) != (wb, hb):
        return 255.0
    return sum(abs(x - y) for x, y in zip(pa, pb)) / len(pa)


class Run:
    def __init__(self, page, layout, shots):
        self.page, self.layout, self.shots = page, layout, shots
        self.browser = None
        self.server = None
        self.count = 0
        self.figures = {}

    # -------------------------------------------------------------- the server and the page

    def start_server(self):
        serve = os.path.join(HERE, "..", "..", "web", "serve.py")
        self.server = subprocess.Popen([sys.executable, serve, "--host", "127.0.0.1", "--port", "0",
                                        "--dir", self.page], stdout=subprocess.PIPE, text=True)
        line = self.server.stdout.readline()
        if "http://" not in line:
            raise Failed("the server did not start: " + line)
        self.url = line.split()[-1]
        log(f"serving {self.page} at {self.url}")

    def stop_server(self):
        self.server.terminate()
        self.server.wait(10)
        self.server = None

    def wait_started(self, what):
        self.browser.wait_for("typeof Module === 'object' && Module.calledRun === true && "
                              "Module.frameTimes && Module.frameTimes().frames > 10", 90, what)

    # -------------------------------------------------------------- screenshots

    def shot(self, name):
        self.count += 1
        path = os.path.join(self.shots, f"{self.count:02d}-{name}.png")
        self.browser.screenshot(path)
        # Compared at a quarter of the size: enough to tell a changed frame from a still one.
        return decode_png(self.browser.screenshot(None, scale=0.25))

    def differs(self, a, b, why):
        d = mean_diff(a, b)
        if d <= 1.0:
            raise Failed(f"{why} (mean difference {d:.2f})")
        log(f"ok: {why} (mean difference {d:.2f})")

    def alike(self, a, b, why):
        d = mean_diff(a, b)
        if d > 1.0:
            raise Failed(f"{why} (mean difference {d:.2f})")
        log(f"ok: {why} (mean difference {d:.2f})")

    def tap_until_changed(self, widget, name, before, wait, why):
        """Taps the widget until the screen changes, up to three times (a panel still fading)."""
        d = 0.0
        for _ in range(3):
            self.tap(widget)
            self.browser.pump(wait)
            after = self.shot(name)
            d = mean_diff(before, after)
            if d > 1.0:
                log(f"ok: {why} (mean difference {d:.2f})")
                return after
            self.count -= 1
        raise Failed(f"{why}: three taps on {widget} changed nothing (mean difference {d:.2f})")

    # -------------------------------------------------------------- touches

    def tap(self, widget):
        x, y = self.at[widget]
        self.browser.tap(x / SCALE, y / SCALE)

    def logged(self, text, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if any(text in line for line in self.browser.console):
                return True
            self.browser.pump(0.2)
        return False

    def walk_and_turn(self, seconds):
        """Finger 0 holds the joystick (upper left quarter, clear of the tutorial panels) pushed
        forward; finger 1 drags across the right half to turn the view."""
        sx, sy = W / 4, H / 4
        lx, ly = W * 3 / 4, H / 2
        b = self.browser
        b.touch("touchStart", [(0, sx, sy)])
        for i in range(1, 6):
            b.touch("touchMove", [(0, sx, sy - 6 * i)])
            b.pump(0.04)
        b.touch("touchStart", [(0, sx, sy - 30), (1, lx, ly)])
        steps = max(1, int(seconds / 0.05))
        for i in range(1, steps + 1):
            b.touch("touchMove", [(0, sx, sy - 30), (1, lx + 90 * i / steps, ly)])
            b.pump(0.05)
        b.touch("touchEnd", [(0, sx, sy - 30)])
        b.pump(0.1)
        b.touch("touchEnd", [])
        b.pump(0.3)

    # -------------------------------------------------------------- the stored data

    def stored(self):
        """What IndexedDB holds of the saves: {path: [entry names]} (names of prefs.json's
        entries, which the store seals, by type)."""
        return self.browser.eval("""new Promise(function (done, fail) {
            const open = indexedDB.open('/data');
            open.onerror = function () { fail(String(open.error)); };
            open.onsuccess = function () {
              const db = open.result, out = {};
              if (!db.objectStoreNames.contains('FILE_DATA')) { done(out); return; }
              const cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
              cursor.onsuccess = function () {
                const c = cursor.result;
                if (!c) { done(out); return; }
                const entry = c.value;
                out[c.key] = [];
                if (c.key.endsWith('/prefs.json') && entry.contents) {
                  const doc = JSON.parse(new TextDecoder().decode(entry.contents));
                  for (const type of Object.keys(doc))
                    if (doc[type] && typeof doc[type] === 'object')
                      for (const name of Object.keys(doc[type])) out[c.key].push(type + ':' + name);
                }
                c.continue();
              };
              cursor.onerror = function () { fail(String(cursor.error)); };
            };
          })""")

    def cached_files(self):
        return self.browser.eval("""caches.keys().then(function (keys) {
            return Promise.all(keys.map(function (k) { return caches.open(k).then(function (c) { return c.keys(); }); }));
          }).then(function (lists) { return [].concat.apply([], lists).map(function (r) { return r.url; }); })""")

    # -------------------------------------------------------------- the run

    def main(self):
        os.makedirs(self.shots, exist_ok=True)
        for f in os.listdir(self.shots):
            if f.endswith(".png"):
                os.remove(os.path.join(self.shots, f))
        self.at = {}
        env = dict(os.environ)
        if not os.access(self.layout[0], os.X_OK):
            raise FileNotFoundError(f"no {self.layout[0]} (build the default preset's e2e_layout first)")
        out = subprocess.run([self.layout[0], self.layout[1], str(W * SCALE), str(H * SCALE)],
                             capture_output=True, text=True, timeout=120, env=env)
        if out.returncode != 0:
            raise Failed("cannot lay the flow out: " + out.stderr[-2000:])
        for line in out.stdout.splitlines():
            name, x, y = line.split()
            self.at[name] = (int(x), int(y))
        self.start_server()
        self.browser = cdp.Browser(W, H, SCALE, log)
        b = self.browser
        b.navigate(self.url)
        self.wait_started("the game to start")
        size = b.eval("[canvas.width, canvas.height, innerWidth, innerHeight, devicePixelRatio]")
        if size != [W * SCALE, H * SCALE, W, H, SCALE]:
            raise Failed(f"the canvas is not the CSS size times the pixel ratio: {size}")
        log(f"ok: the canvas draws {size[0]}x{size[1]} for {W}x{H} CSS pixels at ratio {SCALE}")
        # It installs as an app: the manifest parses, names itself, and asks for the full
        # screen held sideways, with the game's icons.
        manifest = b.call("Page.getAppManifest")
        parsed = json.loads(manifest.get("data") or "{}")
        if manifest.get("errors") or parsed.get("display") != "fullscreen" or parsed.get("orientation") != "landscape":
            raise Failed(f"the web app manifest is not what installing needs: {manifest}")
        for icon in parsed.get("icons", []):
            if not b.eval(f"fetch({json.dumps(icon['src'])}).then(function (r) {{ return r.ok; }})"):
                raise Failed(f"the manifest's icon {icon['src']} does not load")
        log(f"ok: the manifest names '{parsed.get('name')}', fullscreen, landscape, {len(parsed.get('icons', []))} icons")
        b.pump(1.0)
        if b.eval("Module.audioStates().join()") != "suspended":
            raise Failed(f"before any touch the game's audio should wait: {b.eval('Module.audioStates()')}")
        consent = self.shot("consent")
        menu = self.tap_until_changed("consent", "menu", consent, 2.3, "accepting the consent shows the menu")
        if b.eval("Module.audioStates().join()") != "running":
            raise Failed(f"the first touch did not start the audio: {b.eval('Module.audioStates()')}")
        log("ok: the audio waits for the first touch, then plays")
        b.pump(0.5)
        selection = self.tap_until_changed("play", "selection", menu, 1.2, "the play button opens the level selection")
        for _ in range(3):
            self.tap("slot1")
            if self.logged("LevelToStart: 0", 4):
                break
        else:
            raise Failed("three taps on the first slot did not start level 1")
        if not self.logged("] loaded", 60):
            raise Failed("level 1 did not load")
        b.pump(1.0)
        loading = self.shot("loading")
        self.differs(selection, loading, "the first slot starts the level behind the loading panel")
        level = self.tap_until_changed("loading", "level", loading, 0.8, "a tap on the loading panel starts the level")
        b.wait_for("Module.levelRunning === true", 5, "the page to be told that a level runs (the wake lock)")
        log("ok: the page holds the screen awake while the level runs")

        before = b.eval("Module.frameTimes().frames")
        began = time.monotonic()
        self.walk_and_turn(1.2)
        walked = self.shot("walked")
        self.differs(level, walked, "the joystick walks the player while a second finger turns the view")
        self.walk_and_turn(1.2)
        walked2 = self.shot("walked-on")
        self.differs(walked, walked2, "walking on and turning again moves the view again")
        times = b.eval("Module.frameTimes()")
        self.figures["frames per second while walking"] = round((times["frames"] - before) / (time.monotonic() - began), 1)
        self.figures["frame work ms (mean, p50, p95)"] = [round(times["mean"], 2), round(times["p50"], 2),
                                                         round(times["p95"], 2)]

        # Portrait and back: the canvas follows and the HUD is laid out again.
        b.call("Emulation.setDeviceMetricsOverride", width=H, height=W, deviceScaleFactor=SCALE, mobile=True,
               screenOrientation={"type": "portraitPrimary", "angle": 0})
        b.wait_for(f"canvas.width === {H * SCALE} && canvas.height === {W * SCALE}", 10, "the canvas to turn")
        b.pump(0.5)
        portrait = self.shot("portrait")
        b.call("Emulation.setDeviceMetricsOverride", width=W, height=H, deviceScaleFactor=SCALE, mobile=True,
               screenOrientation={"type": "landscapePrimary", "angle": 90})
        b.wait_for(f"canvas.width === {W * SCALE} && canvas.height === {H * SCALE}", 10, "the canvas to turn back")
        b.pump(0.5)
        turned = self.shot("landscape-again")
        self.differs(portrait, turned, "turning the phone back lays the game out sideways again")
        log("ok: rotating relays the canvas out at the new size")

        paused = self.tap_until_changed("pause", "paused", turned, 0.8, "the pause button shows the pause panel")
        b.pump(0.5)
        self.alike(paused, self.shot("paused-later"), "the game stands still while paused")
        resumed = self.tap_until_changed("resume", "resumed", paused, 0.8, "resume closes the pause panel")

        # A hidden tab asks for the pause (the page calls in at once: no frame runs while hidden).
        b.eval("Object.defineProperty(document, 'visibilityState', {configurable: true, get: function () { return 'hidden'; }});"
               "document.dispatchEvent(new Event('visibilitychange'));"
               "delete document.visibilityState; true")
        if not self.logged("pause requested (background)", 5):
            raise Failed("hiding the tab did not ask for the pause")
        b.pump(0.8)
        hidden = self.shot("tab-hidden")
        self.differs(resumed, hidden, "leaving the tab pauses the game")
        self.alike(paused, hidden, "the pause a hidden tab asks for is the pause panel")

        # What is stored survives a reload: the consent (straight to the menu) and the progress.
        saved = self.stored()
        entries = saved.get("/data/prefs.json", [])
        if "/data/prefs.key" not in saved or len(entries) < 3:
            raise Failed(f"IndexedDB does not hold the key and the consent and progress entries: {saved}")
        log(f"ok: IndexedDB holds the saves written within the frame ({len(entries)} entries and the key)")
        b.console.clear()
        b.reload()
        self.wait_started("the game to start again")
        b.pump(3.3)  # the menu fades in over 2 s after a second
        again = self.shot("reloaded")
        self.differs(consent, again, "after a reload no consent panel shows")
        self.alike(menu, again, "after a reload the menu opens")
        kept = self.stored().get("/data/prefs.json", [])
        if not set(entries) <= set(kept):
            raise Failed(f"entries went missing over the reload: {sorted(set(entries) - set(kept))}")
        log("ok: after a reload every stored entry is still there")
        if b.eval("localStorage.getItem('stillhouse.persistAsked')") != "1":
            raise Failed("the page did not ask to keep its storage")
        log("ok: the page asked once that the browser keep its storage")

        # Offline: the service worker's copy starts the game with the server gone.
        b.wait_for("navigator.serviceWorker && navigator.serviceWorker.controller !== null", 30,
                   "the service worker to control the page")
        files = self.cached_files()
        wanted = ["index.html", "game.js", "game.wasm", "game.data", "manifest.webmanifest"]
        missing = [f for f in wanted if not any(u.endswith("/" + f) for u in files)]
        if missing:
            raise Failed(f"the service worker's cache lacks {missing}: {files}")
        self.stop_server()
        b.console.clear()
        b.reload()
        self.wait_started("the game to start offline")
        b.pump(3.3)
        offline = self.shot("offline")
        self.alike(menu, offline, "with the server stopped the game starts from the service worker's cache")
        return 0

    def close(self):
        if self.browser:
            self.browser.close()
        if self.server:
            self.server.terminate()
            self.server.wait(10)


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    page, layout, content, shots = argv
    try:
        run = Run(page, (layout, content), shots)
    except FileNotFoundError as e:
        print(f"skipped: {e}")
        return 77
    limit = int(os.environ.get("STILLHOUSE_E2E_TIMEOUT", "300"))

    def out_of_time(signum, frame):
        raise Failed(f"the run took longer than {limit} s")
    signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(limit)
    try:
        code = run.main()
        log("figures: " + json.dumps(run.figures))
        log(f"screenshots: {shots}")
        return code
    except FileNotFoundError as e:
        print(f"skipped: {e}")
        return 77
    except (Failed, cdp.CdpError) as e:
        print(f"FAIL: {e}")
        return 1
    finally:
        signal.alarm(0)
        run.close()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
