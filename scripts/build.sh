#!/usr/bin/env bash
# Configures and builds one of CMakePresets.json's builds quietly: the
# configure and compile output goes to configure-log.txt and build-log.txt
# in the build folder, and only a failure shows it (its first error and the
# log's path).
#   scripts/build.sh PRESET [CMAKE --build ARGUMENTS...]
set -uo pipefail
cd "$(dirname "$0")/.."
preset=$1
shift

configure_output=$(cmake --preset "$preset" 2>&1)
status=$?
build=$(sed -n 's/^-- Build files have been written to: //p' <<<"$configure_output")
if [[ $status -ne 0 || -z "$build" ]]; then
  tail -n 30 <<<"$configure_output"
  echo "configuring the $preset build failed"
  exit 1
fi
printf '%s\n' "$configure_output" >"$build/configure-log.txt"

log="$build/build-log.txt"
if ! cmake --build --preset "$preset" "$@" >"$log" 2>&1; then
  # From the first error on, which is what -j leaves least readable.
  first=$(grep -n -m 1 -E 'error|Error' "$log" | cut -d: -f1)
  if [[ -n "$first" ]]; then sed -n "${first},+39p" "$log"; else tail -n 40 "$log"; fi
  echo "building the $preset build failed; full log in ${build#"$PWD"/}/build-log.txt"
  exit 1
fi
