#!/usr/bin/env bash
# The files a target compiles in batches (a unity build) compile as one
# unit: no two of them define the same file-local name, unless the one is
# listed in cmake/CvUnity.cmake to be compiled on its own. Batches of eight
# keep most pairs apart today; a file added moves a boundary onto one. Each
# target of more than one batch is compiled whole, syntax only.
set -euo pipefail
sorgente=$1
cartella=$(mktemp -d)
trap 'rm -rf "$cartella"' EXIT
cmake -S "$sorgente" -B "$cartella" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCV_BUILD_TESTS=ON -DCV_UNITY=ON >/dev/null
# The command of each target's second batch: a target of one batch already
# compiles as one unit.
comandi=$(ninja -C "$cartella" -t commands | grep -E -- ' -c [^ ]*/Unity/unity_1_cxx\.cxx$')
[ -n "$comandi" ] || { echo "no target of more than one batch found"; exit 1; }
# One target: its batches included in one file in their order, compiled
# with their command.
controlla() {
  local comando=$1 unity intero
  unity=$(dirname "${comando##* -c }")
  set -- "$unity"/unity_*_cxx.cxx
  intero=$unity/intero.cxx
  printf '%s\n' "$@" | sort -V | sed 's/.*/#include "&"/' >"$intero"
  comando=${comando% -c *}
  if ! uscita=$(cd "$cartella" && eval "$comando -fsyntax-only $intero" 2>&1); then
    echo "== ${unity#"$cartella"/}: its batches do not compile as one unit"
    # Each clash and the other file's name.
    grep -E 'error:|note: .*(previous|candidate)' <<<"$uscita" | head -20
    return 1
  fi
}
export -f controlla
export cartella
# JOBS compilations at once (default 2).
# shellcheck disable=SC2016 # $1 is the inner shell's
if ! xargs -d '\n' -P "${JOBS:-2}" -I{} bash -c 'controlla "$1"' _ {} <<<"$comandi"; then
  echo "two files of one target define the same file-local name: give one a distinct"
  echo "name, or list the file in cmake/CvUnity.cmake"
  exit 1
fi
echo "the batches of each of $(wc -l <<<"$comandi") targets compile as one unit"
