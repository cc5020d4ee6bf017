#!/usr/bin/env bash
# The level designer's plan: a PNG of the house for one level; bad levels are refused.
set -uo pipefail
bin="$1"
fail=0
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
out="$("$bin" --plan 1 --out "$tmp/plan.png" 2>&1)"
rc=$?
if [ "$rc" != 0 ] || [ ! -s "$tmp/plan.png" ] || [ "$(head -c 8 "$tmp/plan.png" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ]; then
  echo "FAIL plan of level 1: exit $rc, output: $out"
  fail=1
fi
out="$("$bin" --plan 99 --out "$tmp/none.png" 2>&1)"
rc=$?
if [ "$rc" != 2 ] || ! grep -qF "no level 99: the game has levels 1 to" <<<"$out" || [ -e "$tmp/none.png" ]; then
  echo "FAIL plan of a missing level: exit $rc, output: $out"
  fail=1
fi
out="$("$bin" --plan 1 2>&1)"
rc=$?
if [ "$rc" != 2 ] || ! grep -qF -- "--out" <<<"$out"; then
  echo "FAIL plan without --out: exit $rc, output: $out"
  fail=1
fi
exit $fail
