#!/usr/bin/env bash
# make test's runs: the plain build's tests, the sanitizer build's and the
# fuzzers' short runs over their seeds. Each runs whatever the others
# gave; at the end comes whether each passed and CTest's summary of each,
# and the status fails when any run failed.
#   scripts/run-tests.sh CTEST ARGUMENTS...
set -uo pipefail
cd "$(dirname "$0")/.."

status=0
runs=()
run() {
  local name=$1
  shift
  if "$@"; then
    runs+=("$name: passed")
  else
    runs+=("$name: FAILED")
    status=1
  fi
}

rm -f build/test-summary.txt build-asan/test-summary.txt build-fuzz/test-summary.txt
run "plain tests (build/)" scripts/run-ctest.sh build "$@"
run "sanitizer tests (build-asan/)" scripts/run-ctest.sh build-asan "$@" -LE 'window|browser|package'
run "fuzzers' short runs (build-fuzz/)" scripts/fuzz.sh smoke

echo
echo "== make test: every run =="
printf '%s\n' "${runs[@]}"
for folder in build build-asan build-fuzz; do
  [[ -f "$folder/test-summary.txt" ]] && sed "s|^|$folder: |" "$folder/test-summary.txt"
done
exit $status
