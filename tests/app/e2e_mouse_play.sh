#!/usr/bin/env bash
# A level played from the menu to its end panel with nothing but the mouse, in the real game's
# window under its own Xvfb, in touch mode, the way scripts/play starts the game (the menu
# first, a fresh store). The game scene is a short level made for this (tests/fixtures/e2e/
# ShortLevel.json, in a copy of the content): one pick-up on a shelf ahead, a generator beyond
# it, the exit door to the right, so the path needs no turning and walls end each walk. The
# mouse accepts the consent, presses play and the first slot, taps the loading panel, taps the
# action button on the pick-up, walks to the generator with the joystick, starts it, strafes to
# the door, opens it and presses the end panel's button. The level has no monster, so its
# heart panel shows at once; the finger keeps clear of the bottom where it sits. Screenshots of each step land in the
# build tree (tests/e2e/mouse_play/).
set -uo pipefail
bin="$1"
src="$2"
helper="$src/tests/app/xhelper.py"
build="$(cd "$(dirname "$bin")/.." && pwd)"
layout="$build/tests/e2e_layout"
shots="$build/tests/e2e/mouse_play"
work="$(mktemp -d)"
xvfb_pid="" game_pid=""
W=640 H=360

cleanup() {
  for p in $game_pid $xvfb_pid; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  if [ -f "$work/game.log" ]; then tail -20 "$work/game.log" | sed 's/^/  game: /'; fi
  exit 1
}

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (scripts/setup installs it); the mouse play-through needs it"
    exit 77
  fi
done
command -v python3 >/dev/null || fail "python3 is missing"
[ -x "$layout" ] || fail "no $layout (build the e2e_layout target)"

# The shipped content with the short level as the game scene.
mkdir -p "$work/content"
cp -r "$src/content/." "$work/content/" || fail "cannot copy the content"
rm "$work/content/scenes/Development_scene.json"
cp "$src/tests/fixtures/e2e/ShortLevel.json" "$work/content/scenes/Development_scene.json"

"$layout" "$work/content" "$W" "$H" >"$work/layout" || fail "cannot lay the flow out: $(cat "$work/layout")"
at() { awk -v n="$1" '$1 == n { print $2, $3 }' "$work/layout"; }

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"

wait_log() {
  local pattern="$1" count="$2" limit="${3:-15}"
  for _ in $(seq $((limit * 10))); do
    [ "$(grep -c -- "$pattern" "$work/game.log" 2>/dev/null)" -ge "$count" ] && return 0
    kill -0 "$game_pid" 2>/dev/null || fail "the game exited while waiting for '$pattern'"
    sleep 0.1
  done
  fail "no '$pattern' (x$count) in the log after ${limit}s"
}

n=0
last=""
shot() {
  n=$((n + 1))
  xdotool key --window "$win" F12
  wait_log "screenshot saved" "$n"
  local from
  from="$(grep "screenshot saved" "$work/game.log" | sed -n "${n}p" | sed 's/.*screenshot saved: //')"
  last="$shots/$(printf %02d "$n")-$1.png"
  cp "$from" "$last" || fail "cannot keep the screenshot $from"
}
differs() {
  local d
  d="$(python3 "$helper" diff "$1" "$2")" || fail "cannot compare $1 and $2"
  python3 -c "import sys; sys.exit(0 if float('$d') > 1.0 else 1)" || fail "$3 (mean difference $d)"
  echo "ok: $3 (mean difference $d)"
}
click() {
  local xy
  xy="$(at "$1")"
  [ -n "$xy" ] || fail "no position for $1"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$win" $xy click 1
}
# A finger held on the joystick's half and pushed by (dx, dy) pixels for `hold` seconds. It
# goes down in the upper left, clear of the tutorial panels along the bottom.
stick() {
  local dx="$1" dy="$2" hold="$3" x=$((W / 4)) y=$((H / 4)) i
  xdotool mousemove --window "$win" "$x" "$y" mousedown 1
  for i in 1 2 3 4 5; do
    xdotool mousemove --window "$win" $((x + dx * i / 5)) $((y + dy * i / 5))
    sleep 0.04
  done
  sleep "$hold"
  xdotool mouseup 1
  sleep 0.5
}

rm -rf "$shots"
mkdir -p "$shots"
"$bin" --window "${W}x${H}" --input touch --data-dir "$work/data" --content-dir "$work/content" \
  >"$work/game.log" 2>&1 &
game_pid=$!
wait_log "window ${W}x${H}" 1 20
win="$(xdotool search --sync --onlyvisible --name "Still House" | head -1)"
[ -n "$win" ] || fail "no game window"
xdotool windowfocus --sync "$win"
sleep 1.5

click consent
sleep 3.2
click play
sleep 1.5
shot selection
click slot1
wait_log "loaded" 1 30
sleep 2.5
shot loading
click loading
sleep 1
shot start
start="$last"

# The pick-up on the shelf ahead.
sleep 0.6  # the action button fades in with the object in view
click action
sleep 0.8
shot picked
differs "$start" "$last" "the action button picks the first step up"
picked="$last"

# Forward until the generator's stand stops the walk, then start the generator.
stick 0 -60 3.0
shot at-generator
differs "$picked" "$last" "the joystick walks up to the generator"
click action
sleep 1
shot generator-running
differs "$picked" "$last" "the generator's bar fills while it stays in view"
sleep 2.5  # its 2 s fill ends; the exit opens (the door below proves it)
shot generator-done
generator="$last"

# Right along the generator until the wall, where the exit door is ahead; through it.
stick 60 0 2.5
shot at-door
differs "$generator" "$last" "the joystick strafes over to the door"
sleep 0.3
click action
wait_log "Уровень пройден!" 1 5
sleep 2.3  # the end panel's contents fade in over 2 s
shot end-panel
differs "$generator" "$last" "the exit door ends the level with its panel"
grep -q "lastTimeSpan\|currentTimeSpan" "$work/game.log" || fail "no level time was recorded"
echo "ok: the level was played to its end panel with the mouse"

end="$last"
click endok
sleep 2
shot after-end-panel
differs "$end" "$last" "the end panel's button moves on"

python3 "$helper" close "$win" || fail "cannot send the close request"
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not exit after the window was closed"
wait "$game_pid"
rc=$?
game_pid=""
[ "$rc" -eq 0 ] || fail "exit code $rc after closing the window"
echo "screenshots: $shots"
