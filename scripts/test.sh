#!/usr/bin/env bash
# Builds the tests and the program with clang and the sanitizers and runs the tests under CTest:
# one entry per test suite (large suites in parts), each entry one process, as many at once as
# cores and memory allow; then the scripted run of the program around a saved game, and the audio
# dynamics chain's tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-common.sh

stage_start build
configure_test_build
cmake --build "$TEST_BUILD" --target tandem_tests tandem_window_tests tandem -j "$(nproc)"
stage_end

stage_start tests
# The largest entry's measured peak is about 0.7 GB; a margin keeps a loaded machine from swapping
# a test past its timeout.
jobs=$(jobs_by_memory 1024 "$(nproc)")
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
(cd "$TEST_BUILD" && ctest --output-on-failure -j "$jobs") || status=$?
# The program itself, as a player meets it around a saved game.
./scripts/check-saves-run.sh "$TEST_BUILD/tandem" || status=1
stage_end

# The audio dynamics chain runs on the audio thread while the main thread changes its settings:
# its tests, which need only the chain, build alone under ThreadSanitizer (which does not mix with
# the address sanitizer above) and must report no race.
stage_start tsan
mkdir -p build/tsan
clang++ -std=c++20 -g -O1 -fsanitize=thread -Isrc -o build/tsan/dynamics_chain_tsan \
  tests/game/presentation/audio/DynamicsChainTests.cpp src/game/presentation/audio/DynamicsChain.cpp \
  -lgtest -lgtest_main -pthread || status=1
TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1}" build/tsan/dynamics_chain_tsan || status=1
stage_end
exit "$status"
