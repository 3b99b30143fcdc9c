#!/usr/bin/env bash
# Runs CTest in a build folder with its full output in BUILD/test-log.txt,
# and shows only what a person needs: the failed tests with their output,
# the skipped ones with their reason, and CTest's closing summary.
#   scripts/run-ctest.sh BUILD [CTEST ARGUMENTS...]
set -uo pipefail
build=$1
shift
log="$build/test-log.txt"

(cd "$build" && ctest "$@") >"$log" 2>&1
status=$?

if [[ $status -ne 0 ]]; then
  # The output of each failed test, as --output-on-failure wrote it.
  grep -v -E '^ *(Start +[0-9]+:|[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed )' "$log" |
    sed -n '/^ *[0-9]*\/[0-9]* Test *#/,$p'
fi
# Each skipped test with the line it gave: what is missing, what to run.
awk '/^[0-9]+\/[0-9]+ Test: /{name=$3} /^skipped: /{print "  " name " " $0}' \
  "$build/Testing/Temporary/LastTest.log" 2>/dev/null
echo "$build: full log in $log"
grep -E '^[0-9]+% tests passed' "$log" || tail -n 5 "$log"
exit $status
