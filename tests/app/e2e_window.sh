#!/usr/bin/env bash
# The real game in its own window under its own Xvfb, played with the mouse through xdotool as a
# finger (touch mode), the way scripts/play starts it (no scene given, a fresh store): the
# consent panel, the menu's play button, the first level slot, a tap on the loading panel, a
# walk with the joystick, the pause button, resume, and closing the window; then a second start,
# which must go straight to the menu. A screenshot of each step lands in the build tree
# (tests/e2e/window/); consecutive steps must differ, and two frames of the paused game must not.
set -uo pipefail
bin="$1"
src="$2"
helper="$src/tests/app/xhelper.py"
build="$(cd "$(dirname "$bin")/.." && pwd)"
layout="$build/tests/e2e_layout"
shots="$build/tests/e2e/window"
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
    echo "SKIP: $tool is missing (scripts/setup installs it); the window end-to-end test needs it"
    exit 77
  fi
done
command -v python3 >/dev/null || fail "python3 is missing"
[ -x "$layout" ] || fail "no $layout (build the e2e_layout target)"

# Where the widgets are at this window size, from the content as it is now.
"$layout" "$src/content" "$W" "$H" >"$work/layout" || fail "cannot lay the flow out: $(cat "$work/layout")"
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
# Saves a screenshot of the window under the build tree as NN-name.png, its path in $last.
last=""
k=0  # screenshots kept, over both runs
shot() {
  n=$((n + 1))
  k=$((k + 1))
  xdotool key --window "$win" F12
  wait_log "screenshot saved" "$n"
  local from to
  from="$(grep "screenshot saved" "$work/game.log" | sed -n "${n}p" | sed 's/.*screenshot saved: //')"
  to="$shots/$(printf %02d "$k")-$1.png"
  cp "$from" "$to" || fail "cannot keep the screenshot $from"
  last="$to"
}
mean_diff() { python3 "$helper" diff "$1" "$2" || fail "cannot compare $1 and $2"; }
differs() {
  local d
  d="$(mean_diff "$1" "$2")"
  python3 -c "import sys; sys.exit(0 if float('$d') > 1.0 else 1)" || fail "$3 (mean difference $d)"
  echo "ok: $3 (mean difference $d)"
}
alike() {
  local d
  d="$(mean_diff "$1" "$2")"
  python3 -c "import sys; sys.exit(0 if float('$d') <= 1.0 else 1)" || fail "$3 (mean difference $d)"
  echo "ok: $3 (mean difference $d)"
}
click() {
  local xy
  xy="$(at "$1")"
  [ -n "$xy" ] || fail "no position for $1"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$win" $xy click 1
}

rm -rf "$shots"
mkdir -p "$shots"
"$bin" --window "${W}x${H}" --input touch --data-dir "$work/data" >"$work/game.log" 2>&1 &
game_pid=$!
wait_log "window ${W}x${H}" 1 20
win="$(xdotool search --sync --onlyvisible --name "Still House" | head -1)"
[ -n "$win" ] || fail "no game window"
xdotool windowfocus --sync "$win"
sleep 1.5

shot consent
consent="$last"
click consent
sleep 3.2  # the menu fades in
shot menu
menu="$last"
differs "$consent" "$menu" "accepting the consent shows the menu"

click play
sleep 1.5
shot selection
selection="$last"
differs "$menu" "$selection" "the play button opens the level selection"

click slot1
wait_log "LevelToStart: 0" 1
wait_log "loaded" 1 30
sleep 2.5  # the icon fades, the tap invitation shows
shot loading
loading="$last"
differs "$selection" "$loading" "the first slot starts the level behind the loading panel"

click loading
sleep 1
shot level
level="$last"
differs "$loading" "$level" "a tap on the loading panel starts the level"

# The finger down on the joystick's half and pushed up: the player walks forward.
read -r sx sy < <(at stick)
xdotool mousemove --window "$win" "$sx" "$sy" mousedown 1
for d in 10 20 35 50 60; do xdotool mousemove --window "$win" "$sx" $((sy - d)); sleep 0.05; done
sleep 1.2
xdotool mouseup 1
sleep 0.4
shot walked
walked="$last"
differs "$level" "$walked" "the joystick walks the player"

click pause
sleep 1
shot paused
paused="$last"
differs "$walked" "$paused" "the pause button shows the pause panel"
sleep 1
shot paused-later
paused_later="$last"
alike "$paused" "$paused_later" "the game stands still while paused"

click resume
sleep 1
shot resumed
resumed="$last"
differs "$paused_later" "$resumed" "resume closes the pause panel"

python3 "$helper" close "$win" || fail "cannot send the close request"
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not exit after the window was closed"
wait "$game_pid"
rc=$?
game_pid=""
[ "$rc" -eq 0 ] || fail "exit code $rc after closing the window"
grep -q "preferences saved" "$work/game.log" || fail "the store was not saved on quitting"
echo "ok: closing the window quits with the store saved"

# The next start goes straight to the menu: the consent was stored.
"$bin" --window "${W}x${H}" --input touch --data-dir "$work/data" >"$work/game.log" 2>&1 &
game_pid=$!
n=0  # screenshots this run has reported in its log
wait_log "window ${W}x${H}" 1 20
win="$(xdotool search --sync --onlyvisible --name "Still House" | head -1)"
[ -n "$win" ] || fail "no game window on the second start"
sleep 4  # the menu fades in after a second
shot second-start
differs "$consent" "$last" "the second start shows no consent panel"
alike "$menu" "$last" "the second start opens the menu"
python3 "$helper" close "$win" || fail "cannot send the close request"
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
wait "$game_pid" || fail "the second run did not exit cleanly"
game_pid=""
echo "screenshots: $shots"
