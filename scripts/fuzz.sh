#!/usr/bin/env bash
# Fuzzes one target (or every target in turn) for longer than CI does:
#   scripts/fuzz.sh [target] [seconds] [libFuzzer flags...]
# New corpus entries and crash artifacts go to fuzz/work/<target>/ (git-ignored); the seed
# corpus in fuzz/corpus/<target>/ is read, never written. Copy a crashing input into the seed
# corpus once its fault is fixed, so CI replays it from then on. FUZZ_JOBS sets the build's jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz-common.sh

target="${1:-all}"
seconds="${2:-300}"
shift $(( $# < 2 ? $# : 2 ))
fuzz_build "${FUZZ_JOBS:-$(nproc)}"

if [ "$target" = all ]; then
  targets=$(fuzz_targets)
elif [ -f "fuzz/targets/$target.cpp" ]; then
  targets="$target"
else
  echo "unknown target '$target'; the targets are: $(fuzz_targets | tr '\n' ' ')" >&2
  exit 2
fi

status=0
for t in $targets; do
  work="$FUZZ_WORK/$t"
  mkdir -p "$work/corpus"
  echo "=== fuzz_$t for ${seconds}s (new entries in $work/corpus)"
  "$(fuzz_binary "$t")" -timeout=30 -rss_limit_mb=2048 -dict="$(fuzz_dict "$t")" -max_total_time="$seconds" \
    -artifact_prefix="$work/" -print_final_stats=1 "$@" "$work/corpus" "fuzz/corpus/$t" || status=1
done
exit "$status"
