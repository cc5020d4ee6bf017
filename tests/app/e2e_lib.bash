# Shared by the window end-to-end scripts (sourced, not a test of its own): their own Xvfb, the
# game's log, screenshots kept under the build tree, PNG comparisons and mouse clicks where the
# layout helper found the widgets. The caller sets bin, helper, layout_file, shots, work, W, H.

xvfb_pid="" game_pid=""

cleanup() {
  for p in $game_pid $xvfb_pid; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  if [ -f "$work/game.log" ]; then grep -v "ALSA\|AL lib" "$work/game.log" | tail -20 | sed 's/^/  game: /'; fi
  exit 1
}

# Exit 77 (skipped) when a tool the window tests need is missing.
need_tools() {
  local tool
  for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is missing (scripts/setup installs it); $1 needs it"
      exit 77
    fi
  done
  command -v python3 >/dev/null || fail "python3 is missing"
}

start_xvfb() {
  # -displayfd picks a free display number and writes it once the server is ready.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -1 "$work/display")"
}

# Starts the game with these arguments and waits for its window; a fresh log each time.
start_game() {
  n=0  # screenshots this run has reported in its log
  "$bin" --window "${W}x${H}" --input touch "$@" >"$work/game.log" 2>&1 &
  game_pid=$!
  wait_log "window ${W}x${H}" 1 20
  win="$(xdotool search --sync --onlyvisible --name "Still House" | head -1)"
  [ -n "$win" ] || fail "no game window"
  xdotool windowfocus --sync "$win"
}

# Closes the window as a window manager would; the game must exit 0 with the store saved.
quit_game() {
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
  grep -q "preferences saved" "$work/game.log" || fail "the store was not saved on quitting"
}

log_count() { grep -c -- "$1" "$work/game.log" 2>/dev/null; }
# Waits until the game log holds `count` lines matching `pattern` (at most `limit` seconds).
try_log() {
  local pattern="$1" count="$2" limit="${3:-15}"
  for _ in $(seq $((limit * 10))); do
    [ "$(log_count "$pattern")" -ge "$count" ] && return 0
    kill -0 "$game_pid" 2>/dev/null || fail "the game exited while waiting for '$pattern'"
    sleep 0.1
  done
  return 1
}
wait_log() { try_log "$@" || fail "no '$1' (x$2) in the log after ${3:-15}s"; }

at() { awk -v n="$1" '$1 == n { print $2, $3 }' "$layout_file"; }

# A screenshot of the window kept as NN-name.png under $shots, its path in $last. A busy
# machine may drop the key press: it is sent again once.
n=0
k=0  # screenshots kept, over every run of the script
last=""
shot() {
  n=$((n + 1))
  xdotool key --window "$win" F12
  if ! try_log "screenshot saved" "$n" 8; then
    xdotool key --window "$win" F12
    wait_log "screenshot saved" "$n"
  fi
  n="$(log_count "screenshot saved")"
  k=$((k + 1))
  local from
  from="$(grep "screenshot saved" "$work/game.log" | sed -n "${n}p" | sed 's/.*screenshot saved: //')"
  last="$shots/$(printf %02d "$k")-$1.png"
  cp "$from" "$last" || fail "cannot keep the screenshot $from"
}

mean_diff() { python3 "$helper" diff "$1" "$2" || fail "cannot compare $1 and $2"; }
# Above 1.0 of mean difference per channel (0-255), two frames differ.
is_different() { python3 -c "import sys; sys.exit(0 if float('$1') > 1.0 else 1)"; }
differs() {
  local d
  d="$(mean_diff "$1" "$2")"
  is_different "$d" || fail "$3 (mean difference $d)"
  echo "ok: $3 (mean difference $d)"
}
alike() {
  local d
  d="$(mean_diff "$1" "$2")"
  is_different "$d" && fail "$3 (mean difference $d)"
  echo "ok: $3 (mean difference $d)"
}

# Keeps taking screenshots until two in a row are alike (a fade or a load has ended), at most
# `limit` seconds, and keeps the last as `name`: waits as long as the screen needs, no longer.
# A screen that never stands still (a pulsing hint) is kept as it is at the limit; the checks
# after it say whether it shows what it should.
shot_settled() {
  local name="$1" limit="${2:-10}" prev="" d end=$((SECONDS + ${2:-10}))
  shot "$name"
  while [ "$SECONDS" -lt "$end" ]; do
    prev="$work/settle-prev.png"
    cp "$last" "$prev"
    rm -f "$last"
    k=$((k - 1))
    sleep 0.15
    shot "$name"
    d="$(mean_diff "$prev" "$last")"
    is_different "$d" || return 0
  done
  echo "note: $name still changing after ${limit}s (mean difference $d)"
}
# Keeps taking screenshots until one is alike `expected`, at most `limit` seconds; the last is
# kept as `name` either way, for the check that follows.
shot_until_alike() {
  local name="$1" expected="$2" end=$((SECONDS + ${3:-15}))
  while :; do
    shot "$name"
    is_different "$(mean_diff "$expected" "$last")" || return 0
    [ "$SECONDS" -ge "$end" ] && return 0
    rm -f "$last"
    k=$((k - 1))
    sleep 0.2
  done
}

click() {
  local xy
  xy="$(at "$1")"
  [ -n "$xy" ] || fail "no position for $1"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$win" $xy click 1
}
# Clicks the widget, waits, and keeps a screenshot named `name` that must differ from
# `before`; a click that changed nothing (a panel still fading, a slow frame) is tried again,
# up to three times.
click_until_changed() {
  local widget="$1" name="$2" before="$3" wait="$4" why="$5" d="" i
  for i in 1 2 3; do
    click "$widget"
    sleep "$wait"
    shot "$name"
    d="$(mean_diff "$before" "$last")"
    if is_different "$d"; then
      echo "ok: $why (mean difference $d)"
      return 0
    fi
    rm -f "$last"
    k=$((k - 1))
  done
  fail "$why: three clicks on $widget changed nothing (mean difference $d)"
}
# Clicks the widget until the log holds `count` lines matching `pattern`, up to three times.
click_until_logged() {
  local widget="$1" pattern="$2" count="$3" i
  for i in 1 2 3; do
    click "$widget"
    try_log "$pattern" "$count" 4 && return 0
  done
  fail "three clicks on $widget did not log '$pattern'"
}

# A finger held on the joystick's half and pushed by (dx, dy) pixels for `hold` seconds. It
# goes down in the upper left quarter, clear of the tutorial panels along the bottom.
stick() {
  local dx="$1" dy="$2" hold="$3" x=$((W / 4)) y=$((H / 4)) i
  xdotool mousemove --window "$win" "$x" "$y" mousedown 1
  for i in 1 2 3 4 5; do
    xdotool mousemove --window "$win" $((x + dx * i / 5)) $((y + dy * i / 5))
    sleep 0.04
  done
  sleep "$hold"
  xdotool mouseup 1
  sleep 0.3
}
