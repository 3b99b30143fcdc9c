#!/usr/bin/env bash
# Prints the project's version, from the one place it is set: project() in
# CMakeLists.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(veldrin VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)
[[ -n "$version" ]] || { echo "CMakeLists.txt's project() names no version" >&2; exit 1; }
echo "$version"
