#!/usr/bin/env bash
# Packs the browser page of build-web/ (make web) into
# dist/veldrin-web-VERSION.tar.gz: one folder of static files that any web
# server can serve as it is (over HTTP: a page opened as a file cannot load
# its .wasm).
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-web/CMakeCache.txt)
name=veldrin-web-$version
stage=$(mktemp -d -t veldrin-dist-web-XXXXXX)
trap 'rm -rf "$stage"' EXIT
cmake --install build-web --prefix "$stage/$name" >/dev/null
mkdir -p dist
tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner -czf "dist/$name.tar.gz" "$name"
echo "dist/$name.tar.gz"
