#!/usr/bin/env bash
# The fuzzers' seed scenes and prefabs are links to the game's own files, so fuzzing always
# starts from what the game loads today (copies went stale: the game scene's seed still had
# day objects the game had dropped). A game file renamed or removed leaves its link dangling,
# and the fuzzer then stops on the unreadable seed: every seed must be a readable file, and a
# link must stay inside data/.
#   tests/fuzz/corpus-current.sh [ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
data=$(cd "$root/data" && pwd -P)
bad=0
for seed in "$root"/tests/fuzz/corpus/*/*; do
  name=${seed#"$root"/}
  if [[ ! -f $seed || ! -r $seed ]]; then
    echo "unreadable seed: $name -> $(readlink "$seed" || true)" >&2
    bad=1
  elif [[ -L $seed ]]; then
    target=$(readlink -f "$seed")
    if [[ $target != "$data"/* ]]; then
      echo "seed link outside data/: $name -> $target" >&2
      bad=1
    fi
  fi
done
exit $bad
