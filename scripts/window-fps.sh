#!/usr/bin/env bash
# Frames per second of the real program in a window: the demo level from its start, drawn in a
# window nobody sees (SDL's offscreen driver), at 1280x720 and 1920x1080, in the optimised build
# (build/bench, as scripts/bench.sh makes it). Reports only: it never fails on time.
# Each size runs the program twice, for a short and a long run of frames, and takes the
# difference, so loading the level and starting up count for nothing; the median of the runs
# is printed. The frames run unpaced (--rate 1000): the pace the program could keep.
# Usage: scripts/window-fps.sh [runs] [paint threads]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-3}"
threads="${2:-}"
source scripts/build-common.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTANDEM_BENCH=ON >/dev/null
nice cmake --build build/bench --target tandem -j 4 >/dev/null
program=build/bench/tandem
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
short=60
long=360
seconds() {  # size frames
    local start end
    start=$(date +%s.%N)
    SDL_VIDEODRIVER=offscreen TANDEM_OFFSCREEN_WINDOW=1 SDL_AUDIODRIVER=dummy \
        "$program" --level 0 --window-size "$1" --frames "$2" --rate 1000 --data-dir "$data" \
        ${threads:+--paint-threads "$threads"} >/dev/null 2>&1
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}
echo "window frames per second (offscreen driver, demo level, $((long - short)) frames, median of $runs runs," \
    "paint threads: ${threads:-the default}, $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg))"
for size in 1280x720 1920x1080; do
    rates=()
    for ((i = 0; i < runs; ++i)); do
        a=$(seconds "$size" "$short")
        b=$(seconds "$size" "$long")
        rates+=("$(echo "($long - $short) / ($b - $a)" | bc -l)")
    done
    median=$(printf '%s\n' "${rates[@]}" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
    printf '%-10s %6.1f frames per second (runs: %s)\n' "$size" "$median" "$(printf '%.1f ' "${rates[@]}")"
done
