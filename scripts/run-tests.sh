#!/usr/bin/env bash
# make test's runs: the plain build's tests, the sanitizer build's and the
# fuzzers' short runs over their seeds. Each runs whatever the others
# gave; at the end comes whether each passed, the tests of all in one
# line and CTest's summary of each, and the status fails when any run
# failed.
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
passed=0
failed=0
for folder in build build-asan build-fuzz; do
  summary=$folder/test-summary.txt
  [[ -f "$summary" ]] || continue
  if [[ "$(tail -n 1 "$summary")" =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
    failed=$((failed + BASH_REMATCH[1]))
    passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
  fi
done
# All runs' tests in one line, then CTest's summary of each.
echo "total: $passed passed, $failed failed"
for folder in build build-asan build-fuzz; do
  [[ -f "$folder/test-summary.txt" ]] && sed "s|^|$folder: |" "$folder/test-summary.txt"
done
exit $status
