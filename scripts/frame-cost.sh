#!/usr/bin/env bash
# Instructions per frame of the headless demo, counted by callgrind: the program run for a long
# and a short number of frames, the difference over the frames between, so the start-up and the
# level's load drop out.
#   standing: `tandem --headless --fast --level 0` (no input), 600 against 300 frames
#   walking:  the benchmark program's BM_DemoWalkingFixedFrames (the girl under player 1's
#             stick, the fox following), and BM_DemoCharactersFixedFrames standing beside it,
#             both over the same frame counts
# Usage: scripts/frame-cost.sh [BUILD_DIR (build/rel)] [long frames (600)] [short frames (300)]
# BUILD_DIR must hold a Release build of `tandem` and `tandem_bench` (-DTANDEM_BENCH=ON). The
# programs are counted without their debug information (valgrind 3.19 cannot read clang's
# DWARF 5), so the profiles name functions, not lines. Each count's profile stays in
# BUILD_DIR/callgrind/ for callgrind_annotate; the six runs go side by side.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/rel}"
long="${2:-600}"
short="${3:-300}"
out="$build/callgrind"
mkdir -p "$out"
data="$(mktemp -d /tmp/tandem-frame-cost-XXXXXX)"
trap 'rm -rf "$data"' EXIT
objcopy --strip-debug "$build/tandem" "$data/tandem"
objcopy --strip-debug "$build/tandem_bench" "$data/tandem_bench"

total() { awk '/^totals:/ {print $2}' "$1"; }

program() {  # frames name
    mkdir -p "$data/$2"
    valgrind --tool=callgrind --callgrind-out-file="$out/$2.out" "$data/tandem" --headless --fast --level 0 \
        --frames "$1" --data-dir "$data/$2" >"$out/$2.log" 2>&1 || { cat "$out/$2.log" >&2; exit 1; }
}

bench() {  # benchmark frames name
    TANDEM_BENCH_FRAMES="$2" valgrind --tool=callgrind --callgrind-out-file="$out/$3.out" "$data/tandem_bench" \
        --benchmark_filter="^$1(/iterations:[0-9]+)?\$" --benchmark_repetitions=1 >"$out/$3.log" 2>&1 ||
        { cat "$out/$3.log" >&2; exit 1; }
    if grep -q "ERROR OCCURRED\|Failed to match" "$out/$3.log"; then cat "$out/$3.log" >&2; exit 1; fi
}

program "$long" "standing-$long" & program "$short" "standing-$short" &
bench BM_DemoCharactersFixedFrames "$long" "bench-standing-$long" &
bench BM_DemoCharactersFixedFrames "$short" "bench-standing-$short" &
bench BM_DemoWalkingFixedFrames "$long" "bench-walking-$long" &
bench BM_DemoWalkingFixedFrames "$short" "bench-walking-$short" &
for job in $(jobs -p); do wait "$job"; done
s_long=$(total "$out/standing-$long.out")
s_short=$(total "$out/standing-$short.out")
b_long=$(total "$out/bench-standing-$long.out")
b_short=$(total "$out/bench-standing-$short.out")
w_long=$(total "$out/bench-walking-$long.out")
w_short=$(total "$out/bench-walking-$short.out")
python3 - "$long" "$short" "$s_long" "$s_short" "$b_long" "$b_short" "$w_long" "$w_short" <<'PY'
import sys
long, short, sl, ss, bl, bs, wl, ws = map(int, sys.argv[1:])
n = long - short
stand, bstand, walk = (sl - ss) / n, (bl - bs) / n, (wl - ws) / n
print(f"standing demo frame (tandem --headless --fast --level 0): {stand / 1e6:.3f} M instructions")
print(f"standing frame (benchmark, a pad joined):                 {bstand / 1e6:.3f} M instructions")
print(f"walking frame (benchmark, the girl walks, the fox follows): {walk / 1e6:.3f} M instructions")
print(f"walking / standing (benchmark):                           {walk / bstand:.2f}")
PY
