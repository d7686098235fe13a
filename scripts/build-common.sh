# Shared by test.sh and fuzz-ci.sh (sourced from the repository root): the one sanitized build
# that the tests and CI's fuzz stage share, the memory guard, and the stage clock.

# clang with AddressSanitizer and UndefinedBehaviorSanitizer; the libraries also carry libFuzzer's
# coverage, so the fuzz targets link the very libraries the tests ran. Line tables are all the
# sanitizers' reports need, at a fraction of full debug information's size.
TEST_BUILD=build/test

# Precompiled headers and ccache: the headers' time stamps must not count, the contents do.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-12G}"  # one sanitized and one optimised build
# The same sources built in another folder (a second checkout, a clean clone) hit the cache:
# paths are hashed relative to the checkout, and the build folder itself is not hashed (the
# line tables' compile folder is all that differs). Only engine/io/SourceTree.cpp names the folder.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"

configure_test_build() {
  # A build folder configured by another compiler cannot be switched in place.
  if [ -f "$TEST_BUILD/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang' "$TEST_BUILD/CMakeCache.txt"; then
    rm -rf "$TEST_BUILD"
  fi
  CC=clang CXX=clang++ cmake -S . -B "$TEST_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
    -DTANDEM_SANITIZE=ON -DTANDEM_FUZZ=ON -DTANDEM_TESTS=ON >/dev/null
}

# How many processes of the given peak size (MB) fit the memory available now, at most $2.
jobs_by_memory() {  # peak_mb max_jobs
  local avail_kb by_memory
  avail_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
  if [ "${avail_kb:-0}" -le 0 ]; then echo "$2"; return; fi
  by_memory=$(( avail_kb / 1024 / $1 ))
  [ "$by_memory" -lt 1 ] && by_memory=1
  [ "$by_memory" -gt "$2" ] && by_memory=$2
  echo "$by_memory"
}

# With TANDEM_STAGE_TIMES naming a file (CI sets it), each stage adds "name seconds" to it.
stage_start() { STAGE_NAME="$1"; STAGE_T0=$(date +%s); }
stage_end() {
  [ -n "${TANDEM_STAGE_TIMES:-}" ] || return 0
  echo "$STAGE_NAME $(( $(date +%s) - STAGE_T0 ))" >>"$TANDEM_STAGE_TIMES"
}
