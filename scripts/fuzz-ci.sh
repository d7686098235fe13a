#!/usr/bin/env bash
# CI's fuzz stage: builds the fuzz targets in the tests' build (scripts/test.sh; its libraries
# already carry the coverage), replays every target's seed corpus once (fuzz/corpus/<target>/,
# which holds every crash found and fixed so far), then fuzzes each target for a short while. Any
# crash, sanitizer report, failed check or hang fails the stage; the crashing input is printed in
# the log (base64) and kept under build/test/fuzz/ci/. FUZZ_SECONDS sets the short runs' length,
# FUZZ_JOBS the build jobs and at most how many targets run at once (fewer when memory is short).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-common.sh
FUZZ_BUILD="$TEST_BUILD"
source scripts/fuzz-common.sh

seconds="${FUZZ_SECONDS:-20}"
build_jobs="${FUZZ_JOBS:-$(nproc)}"
stage_start "fuzz-build"
configure_test_build
cmake --build "$FUZZ_BUILD" --target fuzz_targets -j "$build_jobs"
stage_end

stage_start fuzz
# Each target may grow to its 2 GB limit (-rss_limit_mb below) before libFuzzer stops it.
jobs=$(jobs_by_memory 2560 "$build_jobs")

out="$FUZZ_BUILD/ci"
rm -rf "$out"
mkdir -p "$out"

run_target() {  # target
  local t="$1" bin dict work
  bin="$(fuzz_binary "$t")"
  dict="$(fuzz_dict "$t")"
  work="$out/$t"
  mkdir -p "$work/corpus"
  local common=(-timeout=30 -rss_limit_mb=2048 -artifact_prefix="$work/")
  if ! "$bin" "${common[@]}" -runs=0 "fuzz/corpus/$t" >"$work/replay.log" 2>&1; then
    echo "replay" >"$work/FAILED"
    return
  fi
  # Entropic scheduling weighs every coverage feature after each input: with the whole game
  # instrumented that bookkeeping costs most of a short run, so these runs schedule plainly.
  if ! "$bin" "${common[@]}" -dict="$dict" -max_total_time="$seconds" -entropic=0 -print_final_stats=1 \
      "$work/corpus" "fuzz/corpus/$t" >"$work/fuzz.log" 2>&1; then
    echo "fuzz" >"$work/FAILED"
  fi
}

for t in $(fuzz_targets); do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_target "$t" &
done
wait

failed=0
for t in $(fuzz_targets); do
  work="$out/$t"
  if [ -f "$work/FAILED" ]; then
    failed=1
    stage="$(cat "$work/FAILED")"
    echo "=== fuzz_$t failed in its $stage run; log:"
    tail -n 80 "$work/$stage.log"
    for artifact in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
      [ -f "$artifact" ] || continue
      echo "--- $artifact ($(stat -c %s "$artifact") bytes), base64:"
      head -c 65536 "$artifact" | base64
    done
  else
    echo "fuzz_$t: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/fuzz.log" | grep -o '[0-9]*$') runs, no crash"
  fi
done
stage_end
exit "$failed"
