#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need,
# and nothing when they are all there already.
set -euo pipefail

# What building and running the calendar needs; then what installing it
# and making its Debian package add (the man pages, the package's
# dependencies); then what the tests, the benchmarks, the browser page and
# the fuzzers add to that.
#   scripts/install-deps.sh          everything
#   scripts/install-deps.sh run      only what make run needs
#   scripts/install-deps.sh package  what make install and make deb need
mode=${1:-all}
case "$mode" in run | package | all) ;; *) echo "usage: $0 [run|package]" >&2; exit 2 ;; esac
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libx11-dev libx11-xcb-dev libxext-dev libpng-dev libgif-dev
)
if [[ "$mode" != run ]]; then
  packages+=(help2man dpkg-dev file)
fi
if [[ "$mode" == all ]]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev libxfixes-dev libxtst-dev
    xvfb xfonts-base xauth xdotool x11-xkb-utils xclip
    emscripten node-acorn node-terser chromium
    clang-14 libclang-rt-14-dev libfuzzer-14-dev valgrind
    desktop-file-utils appstream man-db lintian diffoscope-minimal
  )
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

log=$(mktemp -t veldrin-install-XXXXXX.log)
echo "Installing: ${missing[*]} (log in $log)" >&2
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
if ! { "${sudo[@]}" apt-get update -qq &&
       "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
       </dev/null >"$log" 2>&1; then
  tail -n 20 "$log" >&2
  echo "Installing the packages failed; the whole log is in $log" >&2
  exit 1
fi
