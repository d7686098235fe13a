#!/usr/bin/env bash
# Builds the program optimised and runs it on the bundled demo content.
# Extra arguments go to the program (for example --headless --frames 120).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTANDEM_TESTS=OFF
cmake --build build/release --target tandem -j "$(nproc)"
exec ./build/release/tandem --assets "$(pwd)/assets" "$@"
