#!/usr/bin/env bash
# Instructions per frame of the demo's content copied N times into one scene
# (BM_DemoScaleFrame/N, bench/DemoScaleBench.cpp), counted by callgrind over a fixed number of
# frames per N with instrumentation on only around those frames, and the instructions each copy
# adds, (frame(N) - frame(1)) / (N - 1). The 1x row is the headless demo frame.
# Usage: scripts/bench-scale.sh [frames per size (60)] [sizes ("1 2 4 8 16")]
#        scripts/bench-scale.sh --reload [reloads (5)]
#          a demo level reload beside a tree parse of its file, in instructions, and where the
#          reload's instructions go (callgrind_annotate, inclusive).
# Builds build/bench (Release) as scripts/bench.sh does; scripts/bench.sh gives the CPU-time
# ratios of the same sizes (run it with --benchmark_filter=DemoScale for those alone).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTANDEM_BENCH=ON >/dev/null
nice cmake --build build/bench --target tandem_bench -j 3 >/dev/null
out=build/bench/callgrind
mkdir -p "$out"

# Instructions counted in one run of one benchmark, `iterations` iterations.
count() {
    local name="$1" iterations="$2" file="$out/$3.out"
    TANDEM_BENCH_FRAMES="$iterations" valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no \
        --callgrind-out-file="$file" ./build/bench/tandem_bench --benchmark_filter="^${name}(/iterations:[0-9]+)?\$" \
        --benchmark_repetitions=1 >"$out/$3.log" 2>&1 || { cat "$out/$3.log" >&2; exit 1; }
    if grep -q "ERROR OCCURRED\|Failed to match" "$out/$3.log"; then cat "$out/$3.log" >&2; exit 1; fi
    awk '/^totals:/ {print $2}' "$file"
}

if [[ "${1:-}" == "--reload" ]]; then
    reloads="${2:-5}"
    reload=$(count BM_DemoLevelReload "$reloads" reload)
    parse=$(count BM_DemoLevelParseTree "$reloads" parse)
    python3 - "$reload" "$parse" "$reloads" <<'PY'
import sys
reload, parse, n = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
print(f"demo level reload {reload / n / 1e6:8.2f} M instructions")
print(f"tree parse        {parse / n / 1e6:8.2f} M instructions (the same file)")
print(f"ratio             {reload / parse:8.2f}")
PY
    echo
    callgrind_annotate --inclusive=yes "$out/reload.out" 2>/dev/null | head -60
    exit 0
fi

frames="${1:-60}"
sizes="${2:-1 2 4 8 16}"
results=()
for n in $sizes; do
    results+=("$n" "$(count "BM_DemoScaleFrame/$n" "$frames" "scale-$n")")
done
python3 - "$frames" "${results[@]}" <<'PY'
import sys
frames = int(sys.argv[1])
values = sys.argv[2:]
per_frame = {int(values[i]): int(values[i + 1]) / frames for i in range(0, len(values), 2)}
one = per_frame.get(1)
print(f"{'copies':>6} {'M instr/frame':>14} {'M per copy':>11} {'per copy / at 2x':>17}   ({frames} frames each)")
at2 = (per_frame[2] - one) if one and 2 in per_frame else None
for n in sorted(per_frame):
    line = f"{n:>5}x {per_frame[n] / 1e6:14.3f}"
    if one and n > 1:
        per_copy = (per_frame[n] - one) / (n - 1)
        line += f" {per_copy / 1e6:11.3f}"
        if at2:
            line += f" {per_copy / at2:17.2f}"
    print(line)
PY
