#!/usr/bin/env bash
# Checks the calendar as it is installed and packaged from a build folder.
#   check_package.sh CHECK BUILD SOURCE
# CHECK is one of:
#   tree      cmake --install into a scratch DESTDIR gives exactly the files
#             of expected_files.txt, icons of the size their folder names,
#             and nothing that names the source or the build folder
#   desktop   the desktop entry passes desktop-file-validate
#   metainfo  the metainfo passes appstreamcli validate, alone and with the
#             installed tree around it
#   man       both man pages render without warnings and name every option
#             their program's --help names
#   replay    the installed veldrin-replay, run in a folder of its own, plays
#             a script as the build's own does
#   deb       the .deb CPack makes passes lintian with no errors, holds the
#             expected files and depends on what the programs link
#   reproducible
#             two copies of the source in folders of other names and lengths
#             (clones of the last commit, or copies of a folder unpacked
#             from the source archive) build the same .deb, page archive and
#             source archive, byte for byte; diffoscope says where they
#             differ when they do
set -euo pipefail
readonly check=$1 build=$(realpath "$2") source=$(realpath "$3")
readonly here=$(dirname "$(realpath "$0")")
readonly id=io.github.veldrin.Calendar
readonly version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

scratch=$(mktemp -d -t veldrin-package-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

install_tree() {
  DESTDIR="$root" cmake --install "$build" --prefix /usr --strip >"$scratch/install-log.txt" 2>&1 ||
    { cat "$scratch/install-log.txt" >&2; fail "cmake --install"; }
}

# A PNG's width and height, from its header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" |
    awk '{ printf "%dx%d\n", $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}

check_tree() {
  install_tree
  diff -u "$here/expected_files.txt" <(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) ||
    fail "the installed files differ from expected_files.txt (- expected, + installed)"
  for icon in "$root"/usr/share/icons/hicolor/*/apps/$id.png; do
    folder=$(basename "$(dirname "$(dirname "$icon")")")
    [[ "$(png_size "$icon")" == "$folder" ]] || fail "$icon is $(png_size "$icon"), not $folder"
  done
  grep -q "^Icon=$id$" "$root/usr/share/applications/$id.desktop" || fail "the desktop entry's icon is not $id"
  grep -q "^Exec=veldrin$" "$root/usr/share/applications/$id.desktop" || fail "the desktop entry does not start veldrin"
  for tree in "$source" "$build"; do
    if grep -rlF "$tree" "$root"; then fail "the files above name $tree"; fi
  done
  for program in veldrin veldrin-replay; do
    said=$("$root/usr/bin/$program" --version)
    [[ "$said" == "$program $version" ]] || fail "$program --version says \"$said\""
  done
  echo "installed tree as expected"
}

check_desktop() {
  install_tree
  desktop-file-validate "$root/usr/share/applications/$id.desktop"
  echo "desktop entry valid"
}

check_metainfo() {
  install_tree
  appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
  appstreamcli validate-tree --no-net "$root/usr"
}

check_man() {
  install_tree
  for program in veldrin veldrin-replay; do
    page="$root/usr/share/man/man1/$program.1.gz"
    # Wide enough that no option is broken across lines.
    MANWIDTH=200 man -l -E ascii --warnings "$page" >"$scratch/$program.txt" 2>"$scratch/$program.warnings"
    if [[ -s "$scratch/$program.warnings" ]]; then
      cat "$scratch/$program.warnings" >&2
      fail "$program.1 warns"
    fi
    grep -q "^NAME" "$scratch/$program.txt" || fail "$program.1 has no NAME section"
    options=$("$build/tools/$program" --help | { grep -oE -- '--[a-z][a-z0-9-]*' || true; } | sort -u)
    for option in $options; do
      grep -qF -- "$option" "$scratch/$program.txt" || fail "$program.1 does not name $option"
    done
    echo "$program.1 renders cleanly and names what --help names:" $options
  done
}

check_replay() {
  install_tree
  mkdir "$scratch/elsewhere"
  cat >"$scratch/elsewhere/journey.txt" <<'SCRIPT'
wait 100
move 627 30
click left
wait 100
shot month.png
click right
wait 100
SCRIPT
  (cd "$scratch/elsewhere" && "$root/usr/bin/veldrin-replay" journey.txt >printout.txt) ||
    fail "the installed veldrin-replay ended with status $?"
  mkdir "$scratch/reference"
  cp "$scratch/elsewhere/journey.txt" "$scratch/reference/"
  (cd "$scratch/reference" && "$build/tools/veldrin-replay" journey.txt >printout.txt)
  cmp "$scratch/elsewhere/month.png" "$scratch/reference/month.png" ||
    fail "the installed runner's screenshot differs from the build's"
  [[ "$(png_size "$scratch/elsewhere/month.png")" == 640x480 ]] || fail "the screenshot is not 640x480"
  cmp "$scratch/elsewhere/printout.txt" "$scratch/reference/printout.txt" || fail "the printouts differ"
  echo "the installed veldrin-replay replays from $scratch/elsewhere"
}

check_deb() {
  cpack --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack-log.txt" 2>&1 ||
    { cat "$scratch/cpack-log.txt" >&2; fail "cpack"; }
  deb=$(ls "$scratch"/veldrin_*.deb)
  [[ "$(dpkg-deb -f "$deb" Package Version | tr '\n' ' ')" == "Package: veldrin Version: $version " ]] ||
    fail "the package is $(dpkg-deb -f "$deb" Package Version)"
  diff -u "$here/expected_files.txt" <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' |
    sed 's|^\./||' | LC_ALL=C sort) || fail "the package's files differ from expected_files.txt"
  depends=$(dpkg-deb -f "$deb" Depends)
  for library in libc6 libpng16-16 libsdl2-2.0-0 libstdc++6 libx11-6; do
    [[ ", $depends," == *", $library "* || ", $depends," == *", $library,"* ]] ||
      fail "Depends ($depends) lacks $library"
  done
  [[ "$depends" != *gtest* && "$depends" != *benchmark* ]] || fail "Depends ($depends) names a test library"
  status=0
  lintian --fail-on error --tag-display-limit 0 "$deb" >"$scratch/lintian.txt" 2>&1 || status=$?
  grep -v 'running with root privileges' "$scratch/lintian.txt" || true
  [[ $status -eq 0 ]] || fail "lintian found errors (status $status)"
  echo "$(basename "$deb"): Depends: $depends; lintian: no errors"
}

# The source as it would be packed: a clone of the last commit, or, where the
# source folder is not a clone, a copy of its files but what builds make.
copy_source() {
  local into=$1
  mkdir -p "$(dirname "$into")"
  if [[ "$(git -C "$source" rev-parse --show-toplevel 2>/dev/null)" == "$source" ]]; then
    git clone -q "$source" "$into"
  else
    mkdir "$into"
    (cd "$source" && find . -mindepth 1 -maxdepth 1 ! -name 'build*' ! -name dist -exec cp -a {} "$into/" \;)
    rm -rf "$into/tests/hosts/web/node_modules"
  fi
}

check_reproducible() {
  local date folders=("$scratch/a/veldrin" "$scratch/second-build/calendar-sources")
  date=$("$source/scripts/source-date-epoch.sh")
  local targets=(deb dist-web)
  [[ "$(git -C "$source" rev-parse --show-toplevel 2>/dev/null)" == "$source" ]] && targets+=(dist)
  for folder in "${folders[@]}"; do
    copy_source "$folder"
    # One after the other: the page's compiler keeps one cache for both.
    (cd "$folder" && unset MAKEFLAGS MFLAGS MAKELEVEL && SOURCE_DATE_EPOCH=$date make "${targets[@]}" JOBS="${JOBS:-4}" >"$folder.log" 2>&1) ||
      { tail -n 30 "$folder.log" >&2; fail "make ${targets[*]} in $folder"; }
  done
  local differ=0
  for file in $(cd "${folders[0]}/dist" && ls ./*.deb ./*.tar.gz); do
    if cmp -s "${folders[0]}/dist/$file" "${folders[1]}/dist/$file"; then
      echo "${file#./}: the same from both folders"
    else
      differ=1
      echo "${file#./} differs between the two folders:" >&2
      if command -v diffoscope >/dev/null; then
        diffoscope --text - "${folders[0]}/dist/$file" "${folders[1]}/dist/$file" 2>&1 | head -n 80 >&2 || true
      fi
    fi
  done
  [[ $differ -eq 0 ]] || fail "the packages are not reproducible"
  [[ -f "${folders[0]}/dist/veldrin_${version}_$(dpkg --print-architecture).deb" ]] || fail "no .deb of version $version was made"
}

"check_$check"
