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
layout_file="$work/layout"
W=480 H=270
# shellcheck source=e2e_lib.bash
source "$src/tests/app/e2e_lib.bash"

need_tools "the window end-to-end test"
[ -x "$layout" ] || fail "no $layout (build the e2e_layout target)"
# Where the widgets are at this window size, from the content as it is now.
"$layout" "$src/content" "$W" "$H" >"$layout_file" || fail "cannot lay the flow out: $(cat "$layout_file")"
start_xvfb
rm -rf "$shots"
mkdir -p "$shots"

start_game --data-dir "$work/data"
wait_log "Scene 'Menu' loaded" 1 30
shot_settled consent
consent="$last"
click_until_changed consent menu "$consent" 2.3 "accepting the consent shows the menu"
shot_settled menu  # the consent panel takes clicks until it has faded out
menu="$last"
click_until_changed play selection "$menu" 1.2 "the play button opens the level selection"
selection="$last"

click_until_logged slot1 "LevelToStart: 0" 1
wait_log "] loaded$" 1 30  # the loader has the level ready
shot_settled loading 3     # the tap invitation shows, and pulses
differs "$selection" "$last" "the first slot starts the level behind the loading panel"
loading="$last"
click_until_changed loading level "$loading" 0.7 "a tap on the loading panel starts the level"
level="$last"

# The finger down on the joystick's half and pushed up: the player walks forward.
stick 0 -60 0.8
shot walked
differs "$level" "$last" "the joystick walks the player"
walked="$last"

click_until_changed pause paused "$walked" 0.8 "the pause button shows the pause panel"
paused="$last"
sleep 0.5
shot paused-later
alike "$paused" "$last" "the game stands still while paused"
click_until_changed resume resumed "$last" 0.8 "resume closes the pause panel"

quit_game
echo "ok: closing the window quits with the store saved"

# The next start goes straight to the menu: the consent was stored.
start_game --data-dir "$work/data"
shot_until_alike second-start "$menu" 20  # the menu fades in over 2 s after a second
differs "$consent" "$last" "the second start shows no consent panel"
alike "$menu" "$last" "the second start opens the menu"
quit_game
echo "screenshots: $shots"
