# Shared by fuzz.sh and fuzz-ci.sh (sourced from the repository root): where the fuzz targets
# are built, how, and the dictionary each one runs with.
FUZZ_BUILD="${FUZZ_BUILD:-build/fuzz}"  # fuzz-ci.sh uses the tests' build
FUZZ_WORK=fuzz/work   # git-ignored: corpora grown by long runs, crash artifacts

# Builds every fuzz target with clang, optimised, the libraries instrumented once for all of them
# (for long runs: CI's short ones use the tests' build). Line tables are all the reports' stacks
# need, and keep the build a fraction of full debug info's size.
fuzz_build() {  # jobs
  CC=clang CXX=clang++ cmake -S . -B "$FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
    -DTANDEM_TESTS=OFF -DTANDEM_FUZZ=ON >/dev/null
  cmake --build "$FUZZ_BUILD" --target fuzz_targets -j "$1"
}

fuzz_targets() {
  local source
  for source in fuzz/targets/*.cpp; do basename "$source" .cpp; done
}

fuzz_binary() { echo "$FUZZ_BUILD/fuzz/fuzz_$1"; }

# The target's dictionary, put together from the parts in fuzz/dict/: JSON tokens for the
# targets that read JSON, and the words of the target's own format.
fuzz_dict() {  # target -> path
  local parts part out
  case "$1" in
    console | bindings) parts="$1" ;;
    json_object) parts="json" ;;
    scene_file) parts="json scene" ;;
    prefab) parts="json scene prefab" ;;
    ces_graph) parts="json scene ces_graph" ;;
    subtitles) parts="subtitles" ;;
    font_face) parts="font" ;;
    image) parts="image" ;;
    *) parts="json data" ;;
  esac
  out="$FUZZ_BUILD/dict/$1.dict"
  mkdir -p "$(dirname "$out")"
  : >"$out"
  for part in $parts; do cat "fuzz/dict/$part.dict" >>"$out"; done
  echo "$out"
}

# Undefined behaviour stops the run (the code is built not to recover); every report names its
# stack.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
