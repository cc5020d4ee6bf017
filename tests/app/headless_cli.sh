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
check "bad input mode" 2 "--input" "$bin" --headless --input joystick
check "sandbox walks headless in either mode" 0 "scene Sandbox, 60 frames" "$bin" --headless --frames 60 --scene Sandbox --input keyboard --lang ru
check "unknown scene" 2 "no scene 'Attic'" "$bin" --headless --scene Attic

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/scenes"
cp "$src/content/layers.json" "$tmp/"
printf '{"objects": [\n{"id": "a"},\n{"id": "b", "layer": "Nowhere"}\n]}\n' >"$tmp/scenes/Broken.json"
check "broken scene" 1 "scenes/Broken.json:3: unknown layer \"Nowhere\"" "$bin" --headless --content-dir "$tmp" --scene Broken
exit $fail
