#!/usr/bin/env bash
# A game killed in the background comes back: play into the middle of level 1 (the key taken,
# the monster chasing, the hint cooling down), send the game to the background, kill it with
# SIGKILL, start again with the menu's Continue and compare what the snapshot must restore.
# Damaged snapshots and snapshots of another version are moved aside with one warning.
# With RESUME_KEEP=DIR the before and after snapshots are kept there.
set -uo pipefail
bin="$1"
work="$(mktemp -d)"
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  for f in "$work"/*.log; do [ -f "$f" ] && tail -15 "$f" | sed "s|^|  $(basename "$f"): |"; done
  exit 1
}
data="$work/data"
snapshot="$data/resume.json"

# 1. The middle of a level, then the background; the game keeps running paused until killed.
"$bin" --headless --level 1 --debug-at "Corridor:0.15,0.5,90,0" --debug-do background --frames 100000000 \
  --data-dir "$data" >"$work/first.log" 2>&1 &
game_pid=$!
for _ in $(seq 600); do
  grep -q "resume: snapshot of level 0 written" "$work/first.log" && break
  kill -0 "$game_pid" 2>/dev/null || fail "the first run exited before it was sent to the background"
  sleep 0.1
done
grep -q "resume: snapshot of level 0 written" "$work/first.log" || fail "no snapshot after 60 s"
kill -9 "$game_pid"
wait "$game_pid" 2>/dev/null
rc=$?
game_pid=""
[ "$rc" -eq 137 ] || fail "the first run was not killed by SIGKILL (exit $rc)"
cp "$snapshot" "$work/before.json" || fail "no snapshot left after the kill"

python3 - "$work/before.json" <<'EOF' || fail "the snapshot is not of the middle of a level"
import json, sys
s = json.load(open(sys.argv[1]))
assert s["inventory"], "empty inventory"
assert any(q["state"] == 2 for q in s["quests"]), "no finished step"
assert s["monsters"] and s["monsters"][0]["state"] == "Chase", s["monsters"]
assert s["timers"]["hintCooldown"] > 20, s["timers"]
EOF
echo "ok: killed mid-level with its snapshot on disk"

# 2. Start again and continue: the level comes back paused, and pausing writes what it restored.
"$bin" --headless --continue --frames 300 --data-dir "$data" >"$work/second.log" 2>&1 || fail "the continued run failed"
grep -q "resume: level 0 put back" "$work/second.log" || fail "the level was not put back"
grep -q "put back.*, paused" "$work/second.log" || fail "the continued level is not paused"
[ "$(grep -c "snapshot of level 0 written" "$work/second.log")" -ge 1 ] || fail "the restored level wrote no snapshot"
python3 - "$work/before.json" "$snapshot" <<'EOF' || fail "the continued level differs from the snapshot"
import json, math, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
def near(x, y, tol):
    return all(abs(p - q) <= tol for p, q in zip(x, y))
bad = []
def check(what, ok):
    if not ok:
        bad.append(what)
pa, pb = a["player"], b["player"]
check("player position", near(pa["position"], pb["position"], 0.05))
check("player yaw", abs((pa["yaw"] - pb["yaw"] + 180) % 360 - 180) < 1)
check("player pitch", abs(pa["pitch"] - pb["pitch"]) < 1)
for k in ("health", "hiddenIn", "caughtBy"):
    check("player " + k, pa[k] == pb[k])
check("inventory", sorted(map(str, a["inventory"])) == sorted(map(str, b["inventory"])))
check("selection", a["selected"] == b["selected"])
check("quests", [(q["object"], q["state"], q["installed"]) for q in a["quests"]] ==
      [(q["object"], q["state"], q["installed"]) for q in b["quests"]])
check("monster count", len(a["monsters"]) == len(b["monsters"]))
for ma, mb in zip(a["monsters"], b["monsters"]):
    check("monster state", (ma["object"], ma["state"]) == (mb["object"], mb["state"]))
    check("monster position", near(ma["position"], mb["position"], 0.2))
    check("monster destination", near(ma["destination"], mb["destination"], 0.5))
check("level clock", abs(a["levelClock"] - b["levelClock"]) < 0.5)
check("hint cooldown", abs(a["timers"]["hintCooldown"] - b["timers"]["hintCooldown"]) < 0.5)
check("scares", a["scares"] == b["scares"])
check("traps", [(t["object"], t["state"]) for t in a["traps"]] == [(t["object"], t["state"]) for t in b["traps"]])
if bad:
    print("differs:", ", ".join(bad))
    sys.exit(1)
EOF
echo "ok: continue puts the player, inventory, quests, monster, timers, clock and scares back, paused"
if [ -n "${RESUME_KEEP:-}" ]; then cp "$work/before.json" "$RESUME_KEEP/before.json"; cp "$snapshot" "$RESUME_KEEP/after.json"; fi

# 3. Bad snapshots: moved aside with one warning, the game starts as if there were none.
check_bad() {
  local what="$1" content="$2"
  rm -rf "$data"/resume.json*
  printf '%s' "$content" >"$snapshot"
  "$bin" --headless --continue --frames 120 --data-dir "$data" >"$work/bad.log" 2>&1 || fail "$what: exit $?"
  [ "$(grep -c "resume: .* is damaged" "$work/bad.log")" -eq 1 ] || fail "$what: not one warning"
  [ ! -e "$snapshot" ] || fail "$what: the snapshot was left in place"
  ls "$data"/resume.json.corrupt-* >/dev/null 2>&1 || fail "$what: the snapshot was not kept aside"
  grep -q "put back" "$work/bad.log" && fail "$what: a level was put back"
  "$bin" --headless --frames 60 --data-dir "$data" >"$work/again.log" 2>&1 || fail "$what: the next start failed"
  grep -q "resume:.*damaged" "$work/again.log" && fail "$what: warned again on the next start"
  echo "ok: $what is set aside"
}
check_bad "a snapshot of another version" "$(python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); d["version"]=99; print(json.dumps(d))' "$work/before.json")"
check_bad "a truncated snapshot" "$(head -c 700 "$work/before.json")"
check_bad "a snapshot of a level the game lacks" "$(python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); d["level"]=999; print(json.dumps(d))' "$work/before.json")"
check_bad "garbage" $'\x01\x02not json at all'
exit 0
