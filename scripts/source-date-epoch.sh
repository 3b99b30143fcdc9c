#!/usr/bin/env bash
# Prints the time the packages are dated with, as seconds since 1970: the
# SOURCE_DATE_EPOCH already set; else, in a folder unpacked from the source
# archive, the commit's time that `git archive` wrote into
# packaging/source-date-epoch; else, in a clone, the last commit's time.
# So the same commit gives the same packages, from any clone or from its
# archive.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -n "${SOURCE_DATE_EPOCH:-}" ]]; then
  echo "$SOURCE_DATE_EPOCH"
elif grep -qE '^[0-9]+$' packaging/source-date-epoch; then
  cat packaging/source-date-epoch
elif [[ "$(git rev-parse --show-toplevel 2>/dev/null)" == "$PWD" ]]; then
  git log -1 --format=%ct
else
  echo "cannot date the packages: no SOURCE_DATE_EPOCH, no git clone, no date in packaging/source-date-epoch" >&2
  exit 1
fi
