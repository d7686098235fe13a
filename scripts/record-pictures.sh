#!/usr/bin/env bash
# Records the demo's reference pictures again (tests/fixtures/pictures/*.png), on purpose, after a
# change meant to alter the picture: builds the tests as scripts/test.sh does, runs the picture
# tests in recording mode, then checks them against what was just recorded. Look at the pictures
# before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-common.sh
configure_test_build
cmake --build "$TEST_BUILD" --target tandem_tests -j "$(nproc)"
TANDEM_RECORD_PICTURES=1 "$TEST_BUILD/tandem_tests" --gtest_filter='DemoPictureTest.*'
"$TEST_BUILD/tandem_tests" --gtest_filter='DemoPictureTest.*'
git status --short tests/fixtures/pictures
