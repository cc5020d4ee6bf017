#!/usr/bin/env bash
# The level designer's check: the shipped content passes; a broken copy fails with its line.
set -uo pipefail
bin="$1"
src="$2"
fail=0
out="$("$bin" --check-content 2>&1)"
rc=$?
if [ "$rc" != 0 ]; then
  echo "FAIL shipped content: exit $rc, problems:"
  echo "$out"
  fail=1
fi

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cp -r "$src/content" "$tmp/content"
sed -i 's/"Term": "#play"/"Term": "#plya"/' "$tmp/content/scenes/Menu.json"
out="$("$bin" --check-content --content-dir "$tmp/content" 2>&1)"
rc=$?
if [ "$rc" != 1 ] || ! grep -qE '^scenes/Menu.json: .*: LocalizedText.Term: no term "#plya" in i18n/terms.json$' <<<"$out"; then
  echo "FAIL broken copy: exit $rc (wanted 1), output: $out"
  fail=1
fi
exit $fail
