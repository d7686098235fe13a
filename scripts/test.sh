#!/usr/bin/env bash
# Builds the tests with the sanitizers and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTANDEM_SANITIZE=ON -DTANDEM_TESTS=ON
cmake --build build/test --target tandem_tests -j "$(nproc)"
cd build/test
ctest --output-on-failure -j "$(nproc)"
