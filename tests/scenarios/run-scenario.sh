#!/usr/bin/env bash
# Runs one automation script through the real program, headless, in a fresh data dir:
#   run-scenario.sh <gatewarden> <script.gw>
# The script passes when the program exits 0. Leading comment lines of the script may carry
# extra options for the program, e.g. "# args: --scene tests/data/scenes/UiSmoke.json", and
# a saved game to continue from, "# save: tests/scenarios/saves/FILE" (copied in as Save.txt).
set -euo pipefail

gatewarden=$1
script=$2

extra=()
save=""
while IFS= read -r line; do
  case "$line" in
    "#"*)
      if [[ $line =~ ^#[[:space:]]*args:[[:space:]]*(.*)$ ]]; then
        read -r -a words <<<"${BASH_REMATCH[1]}"
        extra+=("${words[@]}")
      fi
      if [[ $line =~ ^#[[:space:]]*save:[[:space:]]*([^[:space:]]+) ]]; then
        save=${BASH_REMATCH[1]}
      fi
      ;;
    *) break ;;
  esac
done <"$script"

data_dir=$(mktemp -d "${TMPDIR:-/tmp}/gatewarden-scenario.XXXXXX")
trap 'rm -rf "$data_dir"' EXIT
if [ -n "$save" ]; then
  cp "$save" "$data_dir/Save.txt"
  printf '{\n  "GameSave": 1\n}\n' >"$data_dir/preferences.json"
fi

status=0
"$gatewarden" --headless --script "$script" --data-dir "$data_dir" "${extra[@]}" || status=$?
if [ "$status" -ne 0 ]; then
  echo "scenario $(basename "$script") failed with exit status $status" >&2
fi
exit "$status"
