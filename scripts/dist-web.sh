#!/usr/bin/env bash
# Packs the browser page of build-web/ (make web) into
# dist/veldrin-web-VERSION.tar.gz: one folder of static files that any web
# server can serve as it is (over HTTP: a page opened as a file cannot load
# its .wasm). Its members are sorted, owned by root, readable by all and
# dated SOURCE_DATE_EPOCH (scripts/source-date-epoch.sh), so the same commit
# gives the same archive, byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(scripts/version.sh)
date=$(scripts/source-date-epoch.sh)
name=veldrin-web-$version
stage=$(mktemp -d -t veldrin-dist-web-XXXXXX)
trap 'rm -rf "$stage"' EXIT
cmake --install build-web --prefix "$stage/$name" >/dev/null
mkdir -p dist
tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner --mode='u+rwX,go=rX' \
  --mtime="@$date" -c "$name" | gzip -9n >"dist/$name.tar.gz.new"
mv "dist/$name.tar.gz.new" "dist/$name.tar.gz"
echo "dist/$name.tar.gz"
