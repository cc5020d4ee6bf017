#!/usr/bin/env bash
# The game in a real window under its own Xvfb: a screenshot run draws a real picture; in a
# live window a drag, the joystick and held keys move the view (screenshots compared), Escape and focus loss
# ask for a pause, the pause panel frees the mouse until Resume, and closing the window exits cleanly with the store saved.
set -uo pipefail
bin="$1"
src="$2"
helper="$src/tests/app/xhelper.py"
work="$(mktemp -d)"
xvfb_pid="" game_pid="" xev_pid=""

cleanup() {
  for p in $game_pid $xev_pid $xvfb_pid; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  if [ -f "$work/game.log" ]; then tail -20 "$work/game.log" | sed 's/^/  game: /'; fi
  exit 1
}

for tool in Xvfb xdotool xev python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

# -displayfd picks a free display number and writes it once the server is ready.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"

# Waits until the game log holds `count` lines matching `pattern`.
wait_log() {
  local pattern="$1" count="$2" limit="${3:-15}"
  for _ in $(seq $((limit * 10))); do
    [ "$(grep -c -- "$pattern" "$work/game.log" 2>/dev/null)" -ge "$count" ] && return 0
    kill -0 "$game_pid" 2>/dev/null || fail "the game exited while waiting for '$pattern'"
    sleep 0.1
  done
  fail "no '$pattern' (x$count) in the log after ${limit}s"
}

# The path of the n-th screenshot the game reported.
shot() {
  local n="$1"
  xdotool key F12
  wait_log "screenshot saved" "$n"
  grep "screenshot saved" "$work/game.log" | sed -n "${n}p" | sed 's/.*screenshot saved: //'
}

differs() {
  local d
  d="$(python3 "$helper" diff "$1" "$2")" || fail "cannot compare screenshots"
  python3 -c "import sys; sys.exit(0 if float('$d') > 1.0 else 1)" || fail "$3 (mean difference $d)"
}

alike() {
  local d
  d="$(python3 "$helper" diff "$1" "$2")" || fail "cannot compare screenshots"
  python3 -c "import sys; sys.exit(0 if float('$d') <= 1.0 else 1)" || fail "$3 (mean difference $d)"
}

start_game() {
  : >"$work/game.log"
  "$bin" --scene Sandbox --window 320x240 --data-dir "$work/data" "$@" >>"$work/game.log" 2>&1 &
  game_pid=$!
  wait_log "window 320x240" 1 20
  win="$(xdotool search --sync --onlyvisible --name "Still House" | head -1)"
  [ -n "$win" ] || fail "no game window"
  xdotool windowfocus --sync "$win"
  sleep 0.3
}

stop_game() {
  python3 "$helper" close "$win" || fail "cannot send the close request"
  # A loaded machine can take a while to answer; ask once more if the first request went unseen.
  for i in $(seq 300); do
    kill -0 "$game_pid" 2>/dev/null || break
    [ "$i" -eq 100 ] && ! grep -q "window closed" "$work/game.log" && python3 "$helper" close "$win"
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null && fail "the game did not exit after the window was closed"
  wait "$game_pid"
  local rc=$?
  game_pid=""
  [ "$rc" -eq 0 ] || fail "exit code $rc after closing the window"
  grep -q "window closed" "$work/game.log" || fail "the close was not seen"
  grep -q "preferences saved" "$work/game.log" || fail "the store was not saved on close"
}

# 1. A screenshot run renders, writes the picture and exits.
"$bin" --scene Sandbox --window 320x240 --screenshot "$work/still.png" --frames 3 --data-dir "$work/data" \
  >"$work/game.log" 2>&1 || fail "screenshot run failed"
read -r colours mean < <(python3 "$helper" stats "$work/still.png") || fail "unreadable screenshot"
[ "$colours" -gt 200 ] || fail "the frame is nearly uniform ($colours colours)"
python3 -c "import sys; sys.exit(0 if 5 < $mean < 200 else 1)" || fail "the frame is black or blown out ($mean)"
echo "ok: screenshot run ($colours colours, mean $mean)"

# 2. Touch mode: the mouse is a finger; dragging on the right half (the look pad) turns the view.
start_game --input touch
a="$(shot 1)"
xdotool mousemove --window "$win" 190 120 mousedown 1
for x in 200 215 230 250 270 290; do xdotool mousemove --window "$win" "$x" 120; sleep 0.05; done
xdotool mouseup 1
sleep 0.2
b="$(shot 2)"
differs "$a" "$b" "a drag did not move the view"
echo "ok: drag turns the view"

# A finger held up on the left half (the floating joystick) walks forward.
xdotool mousemove --window "$win" 60 180 mousedown 1
for y in 170 155 140 120 100; do xdotool mousemove --window "$win" 60 "$y"; sleep 0.05; done
sleep 0.6
xdotool mouseup 1
c="$(shot 3)"
differs "$b" "$c" "the joystick did not move the view"
echo "ok: the joystick walks"

xdotool key Escape
wait_log "pause requested (escape)" 1
echo "ok: Escape asks for a pause"

xev -geometry 60x60+600+400 -name focus-thief >/dev/null 2>&1 &
xev_pid=$!
thief="$(xdotool search --sync --name focus-thief | head -1)"
xdotool windowfocus --sync "$thief"
wait_log "pause requested (focus lost)" 1
echo "ok: losing focus asks for a pause"
xdotool windowfocus --sync "$win"
stop_game
echo "ok: closing the window exits cleanly and saves the store"

# 3. Keyboard mode: WASD walks, the captured mouse looks.
start_game --input keyboard
a="$(shot 1)"
xdotool keydown d
sleep 0.6
xdotool keyup d
b="$(shot 2)"
differs "$a" "$b" "holding d did not move the view in keyboard mode"
echo "ok: keyboard mode walks"
for _ in 1 2 3 4 5; do xdotool mousemove_relative -- 15 0; sleep 0.05; done
sleep 0.2
c="$(shot 3)"
differs "$b" "$c" "moving the captured mouse did not turn the view"
echo "ok: the captured mouse looks around"

# Escape pauses: the panel covers the view and the mouse is free; Resume captures it again.
xdotool key Escape
wait_log "pause requested (escape)" 1
sleep 0.8
d="$(shot 4)"
differs "$c" "$d" "Escape did not show the pause panel"
for x in 40 60 80; do xdotool mousemove --window "$win" "$x" 40; sleep 0.05; done
sleep 0.2
e="$(shot 5)"
alike "$d" "$e" "the mouse turned the view while paused"
# The Resume button, at the 320x240 window's canvas scale.
xdotool mousemove --window "$win" 160 103 click 1
sleep 0.8
f="$(shot 6)"
differs "$e" "$f" "Resume did not close the pause panel"
for _ in 1 2 3 4 5; do xdotool mousemove_relative -- 15 0; sleep 0.05; done
sleep 0.2
g="$(shot 7)"
differs "$f" "$g" "the mouse was not captured again after Resume"
echo "ok: Escape pauses with the mouse free, Resume captures it again"
stop_game

# 4. A bad window size is refused with a message.
out="$("$bin" --window huge --scene Sandbox 2>&1)"
[ $? -eq 2 ] || fail "--window huge was not refused"
grep -q -- "--window" <<<"$out" || fail "no message for --window huge: $out"
echo "ok: bad --window refused"
