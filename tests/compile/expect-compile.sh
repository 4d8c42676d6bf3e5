#!/usr/bin/env bash
# Compiles one file of this folder with the project's compiler and flags:
#   expect-compile.sh <compiler> <source dir> ok|fail <file> [text the error must contain]
set -uo pipefail
compiler=$1 src=$2 expect=$3 file=$4 needle=${5:-}
out=$("$compiler" -std=c++20 -fsyntax-only -I"$src" -I"$src/engine/include" "$src/tests/compile/$file" 2>&1)
status=$?
if [ "$expect" = ok ]; then
  [ $status -eq 0 ] || { echo "$file should compile:"; echo "$out"; exit 1; }
  exit 0
fi
[ $status -ne 0 ] || { echo "$file should not compile"; exit 1; }
if [ -n "$needle" ] && ! grep -qF -- "$needle" <<<"$out"; then
  echo "$file failed without the message '$needle':"; echo "$out"; exit 1
fi
exit 0
