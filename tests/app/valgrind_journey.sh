#!/usr/bin/env bash
# The calendar's full journey under valgrind's memcheck: every month chosen
# from the list, three day pages of each written and ended with Esc, the
# list opened and dismissed, the right button to end. Fails on any memory
# error and on any block definitely or indirectly lost.
#   valgrind_journey.sh VELDRIN_REPLAY
set -euo pipefail
replay=$(realpath "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# The weekday (0 Monday) of the 1st of each month of 1998.
start_day=(3 6 6 2 4 0 2 5 1 3 6 1)
{
  echo "wait 20"
  for month in {0..11}; do
    echo "move 140 30"; echo "click left"
    echo "move 60 $((51 + 12 * month))"; echo "click left"; echo "wait 200"
    for day_index in 0 13 27; do
      cell=$((start_day[month] + day_index))
      echo "move $((134 + 70 * (cell % 7))) $((142 + 50 * (cell / 7)))"; echo "click left"
      echo "wait 100"
      echo "type Day $((day_index + 1)) of month $((month + 1)): Hello, World!"
      echo "key enter"; echo "type second line"; echo "key backspace"
      echo "key esc"; echo "wait 100"
    done
    echo "move 140 30"; echo "click left"; echo "wait 50"
    echo "move 400 300"; echo "click left"; echo "wait 50"
  done
  echo "shot end.png"
  echo "click right"
} >"$dir/journey.txt"

# A replay writes its shots in the folder it runs in.
cd "$dir"
status=0
valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
  --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
  --log-file="$dir/valgrind.txt" "$replay" journey.txt >"$dir/out.txt" || status=$?
if [[ $status -ne 0 ]]; then
  cat "$dir/valgrind.txt"
  echo "the journey under valgrind ended with status $status" >&2
  exit 1
fi
[[ -s "$dir/end.png" ]] || { echo "the journey's screenshot is missing" >&2; exit 1; }
# The journey went where it should: each day page printed its lines.
pages=$(grep -c 'Hello, World!' "$dir/out.txt" || true)
if [[ $pages -ne 36 ]]; then
  echo "expected 36 day pages in the printout, found $pages:" >&2
  cat "$dir/out.txt" >&2
  exit 1
fi
grep -E 'ERROR SUMMARY|definitely|indirectly' "$dir/valgrind.txt"
