#!/usr/bin/env python3
"""Pictures of the house made by the game itself.

  make_pictures.py backdrops   the menu's backdrop and the loading panel's pictures
                               (content/sprites/backdrops/), rendered from the house with the HUD off,
                               and the menu's vignette (drawn here)
  make_pictures.py screens     docs/screens/: the menu, a dark room, a chase, a hiding place from
                               inside, the end panel

Each picture is one run of the game in a window with --screenshot; a level picture stages its
moment with the debug options (--level, --debug-at, --debug-do). Without a DISPLAY the script
starts its own Xvfb. The runs use a scratch data directory, never the player's.

  --bin PATH    the game (default: build/default/app/stillhouse)
  --only NAME   only the pictures of that name (may repeat)
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
import pngfile  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
BACKDROPS = os.path.join(ROOT, "content", "sprites", "backdrops")
SCREENS = os.path.join(ROOT, "docs", "screens")

# Where each picture looks from: level (the first is 1), the spot (room, u, v, yaw, pitch), the moment,
# frames to run (1/60 s each) and the window size.
BACKDROP_SHOTS = [
    {"name": "Menu", "level": 1, "at": "Hall:0.5,0.85,180,-4", "do": "look", "frames": 150, "size": "640x360"},
    {"name": "Loading1", "level": 1, "at": "Corridor:0.04,0.5,90,2", "do": "look", "frames": 150, "size": "640x360"},
    {"name": "Loading2", "level": 1, "at": "Kitchen:0.85,0.15,315,6", "do": "look", "frames": 150, "size": "640x360"},
    {"name": "Loading3", "level": 1, "at": "Landing:0.96,0.5,270,2", "do": "look", "frames": 150, "size": "640x360"},
    {"name": "Loading4", "level": 1, "at": "Master Bedroom:0.85,0.85,225,8", "do": "look", "frames": 150,
     "size": "640x360"},
]
SCREEN_SHOTS = [
    {"name": "menu", "menu": True, "frames": 260, "size": "1280x720"},
    {"name": "dark_room", "level": 1, "at": "Living Room:0.85,0.85,225,6", "frames": 150, "size": "1280x720"},
    {"name": "chase", "level": 1, "at": "Corridor:0.15,0.5,90,0", "do": "chase", "frames": 75, "size": "1280x720"},
    {"name": "hiding_place", "level": 1, "at": "Master Bedroom:0.5,0.32,180,0", "do": "hide", "frames": 200,
     "size": "1280x720"},
    {"name": "end_panel", "level": 1, "do": "end", "frames": 200, "size": "1280x720"},
    {"name": "held_at_door", "level": 2, "at": "Boiler Room:0.5,0.2,0,0", "do": "door", "frames": 300,
     "size": "1280x720"},
    {"name": "debrief", "level": 2, "at": "Corridor:0.15,0.5,90,0", "do": "debrief", "frames": 1900,
     "size": "1280x720"},
    {"name": "locked_wardrobe", "level": 1, "at": "Pantry:0.35,0.1333,270,0", "frames": 120, "size": "1280x720"},
]


def vignette(width=320, height=180):
    """Black, clear in the middle and darkening toward the edges and more toward the bottom."""
    rgba = bytearray(width * height * 4)
    for y in range(height):
        ny = (y + 0.5) / height * 2 - 1
        for x in range(width):
            nx = (x + 0.5) / width * 2 - 1
            r = (nx * nx * 0.8 + ny * ny) ** 0.5
            a = min(1.0, max(0.0, (r - 0.35) / 0.9)) ** 1.6
            a = min(1.0, a + max(0.0, ny - 0.3) * 0.5)  # the floor of the picture sinks into the dark
            i = (y * width + x) * 4
            rgba[i + 3] = int(round(a * 235))
    return pngfile.encode(width, height, bytes(rgba))


class Display:
    """The DISPLAY to use: the caller's, or an Xvfb of our own for as long as we need it."""

    def __init__(self):
        self.proc = None
        self.name = os.environ.get("DISPLAY")

    def __enter__(self):
        if self.name:
            return self
        if not shutil.which("Xvfb"):
            sys.exit("make_pictures: no DISPLAY and no Xvfb to make one")
        r, w = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                                     pass_fds=(w,), stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            self.name = ":" + f.readline().strip()
        return self

    def __exit__(self, *exc):
        if self.proc:
            self.proc.terminate()
            self.proc.wait()


def run(binary, display, args, timeout=120):
    env = dict(os.environ, DISPLAY=display)
    result = subprocess.run([binary] + args, env=env, capture_output=True, text=True, timeout=timeout)
    if result.returncode != 0:
        sys.exit("make_pictures: %s failed (%d):\n%s" % (" ".join(args), result.returncode, result.stderr[-2000:]))
    return result.stdout + result.stderr


def accept_consent(binary, display, data_dir, size):
    """The first start asks for consent: accept it as a player does, so the menu shows next time."""
    if not shutil.which("xdotool"):
        sys.exit("make_pictures: the menu picture needs xdotool to accept the consent panel")
    env = dict(os.environ, DISPLAY=display)
    game = subprocess.Popen([binary, "--frames", "400", "--window", size, "--data-dir", data_dir], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        subprocess.run(["xdotool", "search", "--sync", "--name", "Still House"], env=env, timeout=30,
                       stdout=subprocess.DEVNULL, check=True)
        time.sleep(2.0)
        w, h = (int(v) for v in size.split("x"))
        # The accept button sits 240 reference pixels below the middle of a 1080-high canvas.
        x, y = w // 2, h // 2 + int(240 * h / 1080)
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], env=env, check=True)
        game.wait(timeout=60)
    finally:
        if game.poll() is None:
            game.terminate()
            game.wait()


def shoot(binary, display, shot, out, scratch):
    data_dir = os.path.join(scratch, shot["name"])
    os.makedirs(data_dir, exist_ok=True)
    args = ["--window", shot["size"], "--frames", str(shot["frames"]), "--screenshot", out, "--data-dir", data_dir,
            "--seed", "3"]
    if shot.get("menu"):
        accept_consent(binary, display, data_dir, shot["size"])
    else:
        args += ["--level", str(shot["level"])]
        if shot.get("at"):
            args += ["--debug-at", shot["at"]]
        if shot.get("do"):
            args += ["--debug-do", shot["do"]]
    log = run(binary, display, args)
    for line in log.splitlines():
        if "debug:" in line:
            print("   ", line.strip())
    print("wrote", os.path.relpath(out, ROOT))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("what", choices=["backdrops", "screens"])
    parser.add_argument("--bin", default=os.path.join(ROOT, "build", "default", "app", "stillhouse"))
    parser.add_argument("--only", action="append", default=[])
    opts = parser.parse_args()
    if not os.access(opts.bin, os.X_OK):
        sys.exit("make_pictures: no game at %s (build it first, or pass --bin)" % opts.bin)

    if opts.what == "backdrops":
        shots, folder = BACKDROP_SHOTS, BACKDROPS
        os.makedirs(folder, exist_ok=True)
        # The scenes name these pictures: a missing one would stop them loading before it is made.
        for shot in shots:
            path = os.path.join(folder, shot["name"] + ".png")
            if not os.path.exists(path):
                with open(path, "wb") as f:
                    f.write(pngfile.encode(16, 9, bytes([12, 10, 9, 255]) * (16 * 9)))
        if not opts.only or "Vignette" in opts.only:
            with open(os.path.join(folder, "Vignette.png"), "wb") as f:
                f.write(vignette())
            print("wrote", os.path.relpath(os.path.join(folder, "Vignette.png"), ROOT))
    else:
        shots, folder = SCREEN_SHOTS, SCREENS
        os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="stillhouse-pictures-") as scratch, Display() as display:
        for shot in shots:
            if opts.only and shot["name"] not in opts.only:
                continue
            shoot(opts.bin, display.name, shot, os.path.join(folder, shot["name"] + ".png"), scratch)


if __name__ == "__main__":
    main()
