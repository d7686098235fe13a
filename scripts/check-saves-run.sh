#!/usr/bin/env bash
# Runs the program headless as a player would around their saved game, on a data folder of its
# own, and checks what they would meet: a new game started on the title saves, another new game
# keeps the first game to go back to, the kept game comes back and the title's Start continues
# it, Ctrl+C and SIGTERM still make the last save, an empty --data-dir is refused, and nothing is
# written into the content folder. The title is worked with scripted key presses (--press).
# Usage: scripts/check-saves-run.sh [path/to/tandem]   (default: build/dev/tandem)
set -uo pipefail
cd "$(dirname "$0")/.."
tandem="${1:-build/dev/tandem}"
[ -x "$tandem" ] || { echo "no program at $tandem (build the tandem target first)"; exit 2; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
saves="$data/persistent"  # the program keeps saves and settings there, under --data-dir
passed=0
failed=0
check() {  # check NAME CONDITION...
    local name="$1"
    shift
    if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $name"; fi
}
run() { "$tandem" --assets "$(pwd)/assets" --data-dir "$data" --headless --fast "$@"; }

# On the title: Return skips the intro, Space answers "press any key" (and joins the keyboard),
# Space is Start, and on the new-game panel Space begins.
title=(--press 30:Return --press 120:Space --press 150:Space)

# The first game, begun on the title: it walks nowhere, but its slot is checkpoint 0 of the demo;
# Start then goes on with it, so slot 1 is a game another start would lose.
# The demo waits behind the loading screen until Space continues (pressed a few times, whenever
# the level is ready).
run --frames 400 "${title[@]}" --press 180:Space --press 250:Space --press 300:Space --press 350:Space >/dev/null 2>"$data/run1.log"
check "the first run saves" test -f "$saves/save.dat"
check "a new game, not a continued one" bash -c "! grep -q 'Continuing in' '$data/run1.log'"
run --frames 30 --level 2 >/dev/null 2>"$data/run2.log"
check "a new game in another level keeps the first game" test -f "$saves/save.dat.previous"
check "and says how to go back to it" grep -q -- "--restore-previous and press Start on the title" "$data/run2.log"
run --frames 30 --level 2 >/dev/null 2>"$data/run3.log"
check "the same start again says nothing" bash -c "! grep -q -- '--restore-previous' '$data/run3.log'"
run --frames 300 --restore-previous "${title[@]}" >/dev/null 2>"$data/run4.log"
check "the kept game comes back and Start continues it" grep -q "Continuing in Demo" "$data/run4.log"

# The save's text (the file is mixed with the store's fixed key), and the total play time in it.
save_text='
import sys
key = "Tandem/girl+fox#2"
data = open(sys.argv[1], "rb").read()
text = "".join(chr(b ^ ord(key[i % len(key)])) for i, b in enumerate(data))
'
play_time() {
    python3 -c "$save_text"'
import json
print(float(json.loads(text).get("PlayTime", "0")))' "$saves/save.dat"
}
# Its last member is the CRC-32 of the text without that member.
checksum_holds() {
    python3 -c "$save_text"'
import json, re, zlib
match = re.search(r",\n\"SaveChecksum\":\"([0-9a-f]{8})\"\n}\n$", text)
sys.exit(0 if match and int(match.group(1), 16) == zlib.crc32((text[:match.start()] + "\n}\n").encode()) else 1)' "$saves/save.dat"
}
check "the save's checksum holds" checksum_holds
for signal in INT TERM; do
    before=$(play_time)
    # Started here, not through run(): $! is then the program itself.
    "$tandem" --assets "$(pwd)/assets" --data-dir "$data" --headless --fast --level 0 >/dev/null 2>"$data/signal.log" &
    pid=$!
    sleep 6
    kill -s "$signal" "$pid"
    wait "$pid"
    status=$?
    check "SIG$signal ends the run cleanly" test "$status" -eq 0
    check "SIG$signal says so" grep -q "quitting (the game saves first)" "$data/signal.log"
    after=$(play_time)
    check "SIG$signal still makes the quit save (play time $before -> $after)" \
        python3 -c "import sys; sys.exit(0 if $after > $before + 1 else 1)"
done

run --frames 5 --press 2:Nokey >/dev/null 2>"$data/press.log"
check "a scripted press of no key is refused" test $? -eq 2
check "with a message" grep -q "is not a key name" "$data/press.log"

"$tandem" --assets "$(pwd)/assets" --data-dir '' --headless --frames 1 >/dev/null 2>"$data/empty.log"
check "an empty --data-dir is refused" test $? -eq 2
check "with a message" grep -q "data-dir is empty" "$data/empty.log"
check "the debug text file is in the data folder" test -f "$saves/DebugText.txt"
check "and not in the content" test ! -e assets/DebugText.txt

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
