#!/usr/bin/env bash
# The binary's headless run and its command line: summary line, exit codes, content errors.
set -uo pipefail
bin="$1"
src="$2"
fail=0
check() {  # name, expected exit code, expected text (in stdout+stderr), command...
  local name="$1" code="$2" text="$3"
  shift 3
  local out rc
  out="$("$@" 2>&1)"
  rc=$?
  if [ "$rc" != "$code" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL $name: exit $rc (wanted $code), output: $out"
    fail=1
  fi
}
check "headless run" 0 "scene Fixture, 30 frames, game time 0.50 s" "$bin" --headless --frames 30 --scene Fixture
check "help" 0 "--content-dir" "$bin" --help
check "negative frames" 2 "--frames" "$bin" --headless --frames -1
check "frames not a number" 2 "--frames" "$bin" --headless --frames many
check "unknown option" 2 "--loud" "$bin" --headless --loud
check "bad log level" 2 "--log-level" "$bin" --headless --log-level chatty
check "missing content dir" 2 "--content-dir" "$bin" --headless --content-dir /nonexistent/content
check "debug with a value" 2 "--debug" "$bin" --headless --debug=maybe
check "bad input mode" 2 "--input" "$bin" --headless --input joystick
check "sandbox walks headless in either mode" 0 "scene Sandbox, 60 frames" "$bin" --headless --frames 60 --scene Sandbox --input keyboard --lang ru
check "unknown scene" 2 "no scene 'Attic'" "$bin" --headless --scene Attic
check "level and scene together" 2 "--level" "$bin" --headless --level 1 --scene Menu
check "empty scene name" 2 "--scene: the scene name is empty" "$bin" --headless --scene ""
check "negative seed" 2 "--seed" "$bin" --headless --frames 1 --seed -5
check "seed beyond 64 bits" 2 "--seed" "$bin" --headless --frames 1 --seed 18446744073709551616
check "frames in hex" 2 "--frames: a whole number from 0 to 100000000 is wanted, not '0x10'" "$bin" --headless --frames 0x10
check "frames as a float" 2 "--frames: a whole number from 0 to 100000000 is wanted, not '1e3'" "$bin" --headless --frames 1e3
check "level out of range, no long number" 2 "--level: no level -1: the game has levels 1 to 7" "$bin" --headless --level -1
check "debug spot nan is no room" 2 "--debug-at: world coordinates are finite numbers" "$bin" --headless --level 1 --debug-at nan,0,0
check "debug spot far away" 2 "--debug-at: world coordinates run from -100000 to 100000" "$bin" --headless --level 1 --debug-at 1e30,1e30,1e30
check "largest seed" 0 "seed 18446744073709551615" "$bin" --headless --frames 1 --scene Fixture --seed 18446744073709551615
# Window options are checked even when no window opens.
if "$bin" --help | grep -q -- "--render-scale"; then
  check "render scale nan" 2 "--render-scale" "$bin" --headless --frames 1 --render-scale nan
  check "render scale too small" 2 "--render-scale" "$bin" --headless --frames 1 --render-scale 0.01
  check "bad window size headless" 2 "--window: expected WIDTHxHEIGHT" "$bin" --headless --frames 1 --window big
  # A display that nobody answers is an error, not an invisible window; --headless still runs.
  check "display without a server" 1 "no display server answers at DISPLAY=:9873" \
    env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:9873 "$bin" --frames 3 --scene Fixture
  check "only a wayland display" 1 "no display server answers at WAYLAND_DISPLAY=wayland-9873" \
    env -u DISPLAY -u SDL_VIDEODRIVER WAYLAND_DISPLAY=wayland-9873 XDG_RUNTIME_DIR=/nonexistent "$bin" --frames 3 --scene Fixture
  check "screenshot headless" 2 "--screenshot: a picture needs the window" "$bin" --headless --screenshot x.png
  check "headless beside a dead display" 0 "scene Fixture, 3 frames" \
    env -u WAYLAND_DISPLAY DISPLAY=:9873 "$bin" --headless --frames 3 --scene Fixture
fi

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
check "the menu opens by default" 0 "scene Menu, 30 frames" "$bin" --headless --frames 30 --data-dir "$tmp/data-1"
check "a level through the loading panel" 0 "scene Development_scene, 30 frames, game time 0.00 s" "$bin" --headless --frames 30 --level 2 --data-dir "$tmp/data-2"
check "a level with the debug overlay" 0 "scene Development_scene, 30 frames" "$bin" --headless --frames 30 --level 1 --debug --data-dir "$tmp/data-2d"
check "debug spot outside its room" 2 "--debug-at: u and v run from 0 to 1" "$bin" --headless --level 1 --debug-at "Hall:2,0.5"
check "debug moment unknown" 2 "--debug-do: hide, chase, end, look, door, background or debrief" "$bin" --headless --level 1 --debug-do fly
check "debug staging needs a level" 2 "--debug-do requires --level" "$bin" --headless --debug-do end
check "a staged level is won" 0 "Уровень пройден!" "$bin" --headless --frames 60 --level 1 --debug-do end --data-dir "$tmp/data-2e"
check "a level not in the list" 2 "--level: no level 9: the game has levels 1 to 7" "$bin" --headless --level 9 --data-dir "$tmp/data-3"
check "levels count from 1" 2 "--level: no level 0: the game has levels 1 to 7" "$bin" --headless --level 0
mkdir -p "$tmp/scenes"
cp "$src/content/layers.json" "$tmp/"
printf '{"objects": [\n{"id": "a"},\n{"id": "b", "layer": "Nowhere"}\n]}\n' >"$tmp/scenes/Broken.json"
check "broken scene" 1 "scenes/Broken.json:3: unknown layer \"Nowhere\"" "$bin" --headless --content-dir "$tmp" --scene Broken
exit $fail
