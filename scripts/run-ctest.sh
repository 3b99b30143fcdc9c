#!/usr/bin/env bash
# Runs CTest in a build folder with its full output in BUILD/test-log.txt,
# and shows only what a person needs: the failed tests with their output,
# the skipped ones with their reason, and CTest's closing summary, which
# also goes to BUILD/test-summary.txt for scripts/run-tests.sh.
#   scripts/run-ctest.sh BUILD [CTEST ARGUMENTS...]
# With CI=true a skipped test fails the run: a test that a missing tool
# kept from running (CTest's Skipped), and a test that ran but skipped
# some of its cases (GoogleTest's SKIPPED, node's skipped subtests).
# The logs are searched as text (grep -a): a test's output may hold any
# byte.
set -uo pipefail
build=$1
shift
log="$build/test-log.txt"
last="$build/Testing/Temporary/LastTest.log"
summary="$build/test-summary.txt"

rm -f "$last"
(cd "$build" && ctest "$@") >"$log" 2>&1
status=$?

if [[ $status -ne 0 ]]; then
  # The output of each failed test, as --output-on-failure wrote it.
  grep -a -v -E '^ *(Start +[0-9]+:|[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed )' "$log" |
    sed -n '/^ *[0-9]*\/[0-9]* Test *#/,$p'
fi
# Each skipped test with the line it gave: what is missing, what to run.
skips=$(awk '/^[0-9]+\/[0-9]+ Test: /{name=$3} /^skipped: /{print "  " name " " $0}' "$last" 2>/dev/null)
[[ -n "$skips" ]] && printf '%s\n' "$skips"
# Tests that ran but passed over some of their cases.
partial=$(awk '/^[0-9]+\/[0-9]+ Test: /{name=$3}
               /^\[  SKIPPED \] [0-9]+ test/ || /^# skip [1-9]/ || /^ℹ skipped [1-9]/ {
                 print "  " name " skipped some of its cases: " $0 }' "$last" 2>/dev/null)
[[ -n "$partial" ]] && printf '%s\n' "$partial"
skipped_tests=$(grep -a -c -E '^[0-9]+/[0-9]+ Test +#[0-9]+: .*\*\*\*Skipped' "$log")

ci_refuses=false
[[ "${CI:-}" == true && ( $skipped_tests -gt 0 || -n "$partial" ) ]] && ci_refuses=true

echo "$build: full log in $log"
{
  grep -a -E '^[0-9]+% tests passed' "$log" || tail -n 5 "$log"
  if $ci_refuses; then
    echo "$build: with CI=true a skipped test fails the run; each says above what to run"
  fi
} | tee "$summary"
$ci_refuses && status=1
exit $status
