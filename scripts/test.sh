#!/usr/bin/env bash
# Builds the tests with the sanitizers and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTANDEM_SANITIZE=ON -DTANDEM_TESTS=ON
cmake --build build/test --target tandem_tests -j "$(nproc)"
cd build/test
# A sanitized test process can reach about 2 GB: run no more at once than the memory holds, so a
# loaded machine swaps no test past its timeout.
jobs=$(nproc)
avail_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
if [ "${avail_kb:-0}" -gt 0 ]; then
    by_memory=$(( avail_kb / (2 * 1024 * 1024) ))
    [ "$by_memory" -lt 1 ] && by_memory=1
    [ "$by_memory" -lt "$jobs" ] && jobs=$by_memory
fi
ctest --output-on-failure -j "$jobs"
