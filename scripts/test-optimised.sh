#!/usr/bin/env bash
# Builds the level tests optimised, without the sanitizers, and runs them: a fault that only an
# optimised build shows (an uninitialised value, a float compare at a boundary) fails here. It is
# also the build without precompiled headers, so every file must include what it uses.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-common.sh
OPT_BUILD=build/optimised

stage_start "opt-build"
CC=clang CXX=clang++ cmake -S . -B "$OPT_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DTANDEM_TESTS=ON -DTANDEM_PCH=OFF >/dev/null
cmake --build "$OPT_BUILD" --target tandem_level_tests -j "$(nproc)"
stage_end

stage_start "opt-tests"
jobs=$(jobs_by_memory 1024 "$(nproc)")
status=0
# The journeys play the sanitized program of the test build; this build makes only the level tests.
(cd "$OPT_BUILD" && ctest --output-on-failure -LE journey -j "$jobs") || status=$?
stage_end
exit "$status"
