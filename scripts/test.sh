#!/usr/bin/env bash
# Builds the tests with clang and the sanitizers and runs them under CTest: one entry per test
# suite (large suites in parts), each entry one process, as many at once as cores and memory allow.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-common.sh

stage_start build
configure_test_build
cmake --build "$TEST_BUILD" --target tandem_tests -j "$(nproc)"
stage_end

stage_start tests
# The largest entry's measured peak is about 0.7 GB; a margin keeps a loaded machine from swapping
# a test past its timeout.
jobs=$(jobs_by_memory 1024 "$(nproc)")
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
(cd "$TEST_BUILD" && ctest --output-on-failure -j "$jobs") || status=$?
stage_end
exit "$status"
