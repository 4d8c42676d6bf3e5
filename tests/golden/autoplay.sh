#!/usr/bin/env bash
# The bot's days 1-3 compared with a stored copy, so work on speed cannot change the game:
#   autoplay.sh <gatewarden> <seed>            compare (a ctest case per seed)
#   autoplay.sh <gatewarden> <seed> --update   store what the game does now
# Refresh every stored copy after a change that is meant to alter play (the bot, balance):
#   scripts/update-golden
# Stored per seed in this folder: autoplay-seed<N>.jsonl (the day lines on stdout) and
# autoplay-seed<N>.save.txt (the last save: the one made as day 3 began). Neither holds anything
# that depends on the wall clock, so both are compared byte for byte.
set -euo pipefail

gatewarden=$1
seed=$2
update=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
days=3
lines="$here/autoplay-seed$seed.jsonl"
save="$here/autoplay-seed$seed.save.txt"

work=$(mktemp -d "${TMPDIR:-/tmp}/gatewarden-golden.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
env -u DISPLAY "$gatewarden" --headless --autoplay --days "$days" --seed "$seed" \
  --data-dir "$work/data" >"$work/out.jsonl" 2>"$work/err.txt" || status=$?
if [ "$status" -ne 0 ]; then
  echo "autoplay seed $seed exited with status $status" >&2
  tail -n 20 "$work/err.txt" >&2
  exit 1
fi
if [ ! -f "$work/data/Save.txt" ]; then
  echo "autoplay seed $seed wrote no save" >&2
  exit 1
fi

if [ "$update" = "--update" ]; then
  cp "$work/out.jsonl" "$lines"
  cp "$work/data/Save.txt" "$save"
  echo "stored $(basename "$lines") ($(wc -l <"$lines") lines) and $(basename "$save")"
  exit 0
fi

failed=0
if ! diff -u "$lines" "$work/out.jsonl" >"$work/lines.diff"; then
  echo "seed $seed: the bot's day lines differ from $(basename "$lines"):" >&2
  cat "$work/lines.diff" >&2
  failed=1
fi
if ! diff -u "$save" "$work/data/Save.txt" >"$work/save.diff"; then
  echo "seed $seed: the save after day $days differs from $(basename "$save"):" >&2
  head -n 60 "$work/save.diff" >&2
  failed=1
fi
if [ "$failed" -ne 0 ]; then
  echo "If the change is meant to alter play, refresh the stored copies: scripts/update-golden" >&2
fi
exit "$failed"
