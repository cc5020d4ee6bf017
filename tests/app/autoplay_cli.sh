#!/usr/bin/env bash
# The autoplay bot from the command line: a level played headless from the menu, its timeline
# and summary, the exit codes, bad options, and the same timeline again for the same seed.
set -uo pipefail
bin="$1"
fail=0
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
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
check "level 1 played" 0 "level 1 complete: time" "$bin" --headless --autoplay --ghost --level 1 --data-dir "$tmp/a" --log-level off
check "its summary" 0 "autoplay: completed, 1 level completed" "$bin" --headless --autoplay --ghost --level 1 --data-dir "$tmp/b" --log-level off
check "the menu first" 0 "menu: level 1 chosen" "$bin" --headless --autoplay --ghost --data-dir "$tmp/c" --log-level off
check "every level" 0 "autoplay: completed" "$bin" --headless --autoplay --ghost --levels all --data-dir "$tmp/all" --log-level off
# Ghost mode stays stored after a run with --ghost; the next run without it switches it off.
"$bin" --headless --autoplay --ghost --level 1 --data-dir "$tmp/k" --log-level off >/dev/null 2>&1
check "the monster awake again" 0 "menu: ghost mode off" "$bin" --headless --autoplay --level 1 --seed 1 --data-dir "$tmp/k" --log-level off
check "a locked level" 1 "level 2 is locked" "$bin" --headless --autoplay --level 2 --data-dir "$tmp/d" --log-level off
check "a level not in the game" 2 "--levels: no level 8: the game has levels 1 to 7" "$bin" --headless --autoplay --levels 1,8
check "levels count from 1" 2 "--level: no level 0: the game has levels 1 to 7" "$bin" --headless --autoplay --level 0
check "a listed level counts from 1" 2 "--levels: no level 0" "$bin" --headless --autoplay --levels 0
check "two levels, numbered as asked" 0 "level 2 complete" "$bin" --headless --autoplay --ghost --levels 1,2 --data-dir "$tmp/l" --log-level off
check "stats with the bot" 0 "stats: peak memory: " "$bin" --headless --autoplay --ghost --level 1 --stats --data-dir "$tmp/m" --log-level off
check "out of time" 1 "timed out after 5 s" "$bin" --headless --autoplay --ghost --level 1 --timeout-game-seconds 5 --data-dir "$tmp/f" --log-level off
check "bad levels" 2 "--levels" "$bin" --headless --autoplay --levels one
check "levels without the bot" 2 "--levels requires --autoplay" "$bin" --headless --levels all
check "timeout not a number" 2 "--timeout-game-seconds" "$bin" --headless --autoplay --timeout-game-seconds nan
check "bot and scene" 2 "--autoplay" "$bin" --headless --autoplay --scene Menu

# The survey: a table per level, also in the file asked for.
check "a survey" 0 "| 1 | 2 | " "$bin" --autoplay-survey 1 --seeds 1-2 --jobs 2 --out "$tmp/survey.md"
grep -qF "| level | runs | completed | died | timed out |" "$tmp/survey.md" 2>/dev/null || { echo "FAIL the survey's file"; fail=1; }
check "a survey of no level" 2 "--autoplay-survey: no level 0" "$bin" --autoplay-survey 0 --seeds 1-2
check "seeds backwards" 2 "--seeds" "$bin" --autoplay-survey 1 --seeds 5-2

# The same seed plays the same game: the timelines match line for line.
"$bin" --headless --autoplay --ghost --level 1 --seed 7 --data-dir "$tmp/g" --log-level off | grep '^\[' >"$tmp/one"
"$bin" --headless --autoplay --ghost --level 1 --seed 7 --data-dir "$tmp/h" --log-level off | grep '^\[' >"$tmp/two"
if ! [ -s "$tmp/one" ] || ! cmp -s "$tmp/one" "$tmp/two"; then
  echo "FAIL same seed, same timeline:"
  diff "$tmp/one" "$tmp/two" | head -20
  fail=1
fi
exit $fail
