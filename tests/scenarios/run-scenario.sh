#!/usr/bin/env bash
# Runs one automation script through the real program, headless, in a fresh data dir:
#   run-scenario.sh <gatewarden> <script.gw>
# The script passes when the program exits 0. Leading comment lines of the script may carry
# extra options for the program, e.g. "# args: --scene tests/data/scenes/UiSmoke.json".
set -euo pipefail

gatewarden=$1
script=$2

extra=()
while IFS= read -r line; do
  case "$line" in
    "#"*)
      if [[ $line =~ ^#[[:space:]]*args:[[:space:]]*(.*)$ ]]; then
        read -r -a words <<<"${BASH_REMATCH[1]}"
        extra+=("${words[@]}")
      fi
      ;;
    *) break ;;
  esac
done <"$script"

data_dir=$(mktemp -d "${TMPDIR:-/tmp}/gatewarden-scenario.XXXXXX")
trap 'rm -rf "$data_dir"' EXIT

status=0
"$gatewarden" --headless --script "$script" --data-dir "$data_dir" "${extra[@]}" || status=$?
if [ "$status" -ne 0 ]; then
  echo "scenario $(basename "$script") failed with exit status $status" >&2
fi
exit "$status"
