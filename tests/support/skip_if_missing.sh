#!/usr/bin/env bash
# Runs a test's COMMAND, or skips the test (exit status 77, the tests'
# SKIP_RETURN_CODE) when a tool it needs is missing, with one line that
# says what is missing and what to run.
#   skip_if_missing.sh [--need WHAT HINT]... -- COMMAND [ARGUMENT...]
# WHAT with a slash is a file or folder that must exist, without one a
# command that must be on the PATH; HINT is what installs or makes it.
set -uo pipefail
readonly SKIP=77

while [[ $# -gt 0 && "$1" == --need ]]; do
  what=$2
  hint=$3
  shift 3
  if [[ "$what" == */* ]]; then
    [[ -e "$what" ]] && continue
  else
    command -v "$what" >/dev/null && continue
  fi
  echo "skipped: $what is missing; run $hint"
  exit $SKIP
done
[[ "${1:-}" == -- ]] || { echo "usage: $0 [--need WHAT HINT]... -- COMMAND..." >&2; exit 2; }
shift
exec "$@"
