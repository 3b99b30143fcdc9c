#!/usr/bin/env bash
# Runs a link of the page's modules and fails it when Asyncify says a name
# on its lists matches no function: the lists name functions by their
# C++ names, and a function renamed or moved would otherwise be left
# instrumented (or, on the add list, not) without a word.
#   link_checked.sh LINK COMMAND...
set -uo pipefail
messages=$(mktemp)
trap 'rm -f "$messages"' EXIT
"$@" 2>"$messages"
status=$?
cat "$messages" >&2
unmatched='Asyncify .*list contained a non-matching pattern'
if grep -a -q "$unmatched" "$messages"; then
  grep -a "$unmatched" "$messages" | sed 's/^warning: //; s/^/error: /' >&2
  echo "error: each name on the lists in hosts/web/CMakeLists.txt must match a function" >&2
  exit 1
fi
exit $status
