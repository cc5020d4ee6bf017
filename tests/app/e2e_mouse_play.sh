#!/usr/bin/env bash
# A level played from the menu to its end panel with nothing but the mouse, in the real game's
# window under its own Xvfb, in touch mode, the way scripts/play starts the game (the menu
# first, a fresh store). The game scene is a short level made for this (tests/fixtures/e2e/
# ShortLevel.json, in a copy of the content): one pick-up on a shelf ahead, a generator beyond
# it, the exit door to the right, so the path needs no turning and walls end each walk. The
# mouse accepts the consent, presses play and the first slot, taps the loading panel, taps the
# action button on the pick-up, walks to the generator with the joystick, starts it, strafes to
# the door, opens it and presses the end panel's button. The level has no monster, so its heart
# panel shows at once; the finger keeps clear of the bottom where it sits. Screenshots of each
# step land in the build tree (tests/e2e/mouse_play/).
set -uo pipefail
bin="$1"
src="$2"
helper="$src/tests/app/xhelper.py"
build="$(cd "$(dirname "$bin")/.." && pwd)"
layout="$build/tests/e2e_layout"
shots="$build/tests/e2e/mouse_play"
work="$(mktemp -d)"
layout_file="$work/layout"
W=480 H=270
# shellcheck source=e2e_lib.bash
source "$src/tests/app/e2e_lib.bash"

need_tools "the mouse play-through"
[ -x "$layout" ] || fail "no $layout (build the e2e_layout target)"

# The shipped content with the short level as the game scene.
mkdir -p "$work/content"
cp -r "$src/content/." "$work/content/" || fail "cannot copy the content"
rm "$work/content/scenes/Development_scene.json"
cp "$src/tests/fixtures/e2e/ShortLevel.json" "$work/content/scenes/Development_scene.json"
"$layout" "$work/content" "$W" "$H" >"$layout_file" || fail "cannot lay the flow out: $(cat "$layout_file")"
start_xvfb
rm -rf "$shots"
mkdir -p "$shots"

start_game --data-dir "$work/data" --content-dir "$work/content"
wait_log "Scene 'Menu' loaded" 1 30
shot_settled consent
click_until_changed consent menu "$last" 1.3 "the consent is accepted"
click_until_changed play selection "$last" 1.2 "the play button opens the level selection"
selection="$last"
click_until_logged slot1 "LevelToStart: 0" 1
wait_log "] loaded$" 1 30  # the loader has the level ready
shot_settled loading 3     # the tap invitation shows, and pulses
click_until_changed loading start "$last" 0.7 "a tap on the loading panel starts the level"
start="$last"

# The pick-up on the shelf ahead.
shot_settled aimed  # the action button fades in with the object in view
click_until_changed action picked "$start" 0.8 "the action button picks the first step up"
picked="$last"

# Forward until the generator's stand stops the walk, then start the generator.
stick 0 -60 2.5
shot at-generator
differs "$picked" "$last" "the joystick walks up to the generator"
click action  # once: a second press while it fills would be another use
sleep 1
shot generator-running  # its bar filling; too small a change to tell from the beating heart icon
sleep 1.5  # its 2 s fill ends; the exit opens (the door below proves it)
shot generator-done
generator="$last"

# Right along the generator until the wall, where the exit door is ahead; through it.
stick 60 0 2.0
shot at-door
differs "$generator" "$last" "the joystick strafes over to the door"
sleep 0.3
click_until_logged action "Уровень пройден!" 1
shot_settled end-panel  # the end panel's contents fade in over 2 s
differs "$generator" "$last" "the exit door ends the level with its panel"
grep -q "lastTimeSpan\|currentTimeSpan" "$work/game.log" || fail "no level time was recorded"
echo "ok: the level was played to its end panel with the mouse"

click_until_changed endok after-end-panel "$last" 1.5 "the end panel's button moves on"
quit_game
echo "screenshots: $shots"
