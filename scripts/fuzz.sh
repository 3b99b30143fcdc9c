#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz (CMakePresets.json's fuzz build:
# clang-14 under the address and undefined-behaviour sanitizers), then either
#   scripts/fuzz.sh smoke      runs each over its seed corpus plus a few
#                              seconds of new inputs, as CTest tests;
#   scripts/fuzz.sh SECONDS    fuzzes each for SECONDS, keeping what it
#                              finds new in build-fuzz/corpus/NAME.
# Without clang-14 and libFuzzer it says so and does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-smoke}
jobs=${JOBS:-4}
build=build-fuzz
fuzzers=(script_parser replay)

if ! command -v clang++-14 >/dev/null ||
   ! ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "fuzzing skipped: clang-14 and libFuzzer are not installed (scripts/install-deps.sh)"
  # Under CI a run that could not happen is not a pass.
  [[ "${CI:-}" == true ]] && exit 1
  exit 0
fi

# The fuzz preset builds the fuzzers alone.
scripts/build.sh fuzz -j "$jobs" || exit 1

if [[ "$mode" == smoke ]]; then
  exec scripts/run-ctest.sh "$build" --output-on-failure -L fuzz
fi

status=0
for name in "${fuzzers[@]}"; do
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  echo "fuzzing $name for $mode s (new inputs in $corpus, findings as $build/findings-$name-*)"
  "$build/fuzz/${name}_fuzz" -max_total_time="$mode" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/findings-$name-" "$corpus" "fuzz/corpus/$name" \
    >"$build/fuzz-$name-log.txt" 2>&1 || { status=1; tail -n 40 "$build/fuzz-$name-log.txt"; }
  grep -E '^stat::(number_of_executed_units|new_units_added)' "$build/fuzz-$name-log.txt" || true
done
exit $status
