#!/usr/bin/env bash
# Fails on an #include that runs against the layering: the program (app/
# over text/ over calendar/) above gfx/ (the toolkit, gfx/toolkit/, over
# the graphics library) above pc/, and the hosts beside the
# program, each using only what hosts share and the machine below.
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

# The folders each layer may include from, besides its own. The page
# opens recordings with the replay runner's script reader.
declare -A allowed=(
  [pc]=""
  [gfx]="pc"
  [gfx/toolkit]="gfx pc"
  [calendar]=""
  [text]="calendar gfx/toolkit gfx pc"
  [app]="text calendar gfx/toolkit gfx pc"
  [hosts]="pc"
  [hosts/script]="hosts pc"
  [hosts/sdl]="hosts pc"
  [hosts/web]="hosts hosts/script pc"
)

# The layer of a file or an include path: hosts/NAME for a host's own
# folder, gfx/toolkit for the toolkit, else the first folder.
layer_of() {
  case "$1" in
    hosts/*/*) local rest=${1#hosts/}; echo "hosts/${rest%%/*}" ;;
    gfx/toolkit/*) echo "gfx/toolkit" ;;
    *) echo "${1%%/*}" ;;
  esac
}

layers=()
for layer in pc gfx calendar text app hosts; do
  [[ -d "$layer" ]] && layers+=("$layer")
done

status=0
while IFS= read -r file; do
  from=$(layer_of "$file")
  while IFS= read -r included; do
    to=$(layer_of "$included")
    [[ "$to" == "$from" ]] && continue
    if [[ " ${allowed[$from]} " != *" $to "* ]]; then
      echo "$file includes \"$included\": $from may not use $to" >&2
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find "${layers[@]}" -name '*.cpp' -o -name '*.h' | sort)

[[ $status -eq 0 ]] && echo "every include runs downwards"
exit $status
