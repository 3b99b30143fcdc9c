#!/usr/bin/env bash
# Packs the source of the last commit into dist/veldrin-VERSION.tar.gz:
# the files git tracks, in one folder veldrin-VERSION/, with the commit's
# time on every member and in packaging/source-date-epoch, so that the
# packages built from the unpacked folder are dated as from a clone. The
# same commit gives the same archive, byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ "$(git rev-parse --show-toplevel 2>/dev/null)" == "$PWD" ]] ||
  { echo "make dist packs a git clone's last commit, and this folder is not a clone" >&2; exit 1; }
version=$(scripts/version.sh)
name=veldrin-$version
if [[ -n "$(git status --porcelain --untracked-files=no)" ]]; then
  echo "note: uncommitted changes are not in the archive; it holds the last commit" >&2
fi
mkdir -p dist
git archive --format=tar --prefix="$name/" HEAD | gzip -9n >"dist/$name.tar.gz.new"
mv "dist/$name.tar.gz.new" "dist/$name.tar.gz"
echo "dist/$name.tar.gz"
