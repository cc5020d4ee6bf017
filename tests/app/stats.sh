#!/usr/bin/env bash
# --stats on a headless run prints its figures (their values depend on the machine).
set -uo pipefail
bin="$1"
out="$("$bin" --headless --frames 120 --stats --scene Sandbox --data-dir "$(mktemp -d)" 2>&1)"
rc=$?
fail=0
[ "$rc" = 0 ] || { echo "FAIL: exit $rc"; fail=1; }
for line in "stats: frame time over 120 frames, ms    median      p99      max" \
  "stats:   logic " "stats:   physics " "stats:   navigation " "stats:   rendering " "stats:   whole frame " \
  "stats: heap allocations per frame: " "stats: scene load Sandbox: " "stats: peak memory: "; do
  grep -qF -- "$line" <<<"$out" || { echo "FAIL: no '$line'"; fail=1; }
done
# Each section line carries three figures.
n="$(grep -cE '^stats:   [a-z ]+ +[0-9]+\.[0-9]{3} +[0-9]+\.[0-9]{3} +[0-9]+\.[0-9]{3}$' <<<"$out")"
[ "$n" = 5 ] || { echo "FAIL: $n section lines with median, p99 and max, wanted 5"; fail=1; }
# Without --stats the run prints only its summary.
"$bin" --headless --frames 3 --scene Fixture | grep -q "^stats:" && { echo "FAIL: stats without --stats"; fail=1; }
[ "$fail" = 0 ] || echo "$out"
exit $fail
