#!/usr/bin/env bash
# A RelWithDebInfo build (what ./test builds) gives every object, the
# program's and the tests', line tables only: the last -g option of each
# compilation is -g1.
set -euo pipefail
sorgente=$1
cartella=$(mktemp -d)
trap 'rm -rf "$cartella"' EXIT
cmake -S "$sorgente" -B "$cartella" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCV_BUILD_TESTS=ON -DCV_UNITY=ON >/dev/null
comandi=$(ninja -C "$cartella" -t commands | grep -- ' -c ')
[ -n "$comandi" ] || { echo "no compilation found"; exit 1; }
altre=$(awk '{ g = ""; for (i = 1; i <= NF; i++) if ($i ~ /^-g[0-9]?$/) g = $i; if (g != "-g1") print }' <<<"$comandi")
if [ -n "$altre" ]; then
  echo "$(wc -l <<<"$altre") compilations end with another -g option than -g1, e.g.:"
  head -1 <<<"$altre"
  exit 1
fi
echo "$(wc -l <<<"$comandi") compilations, each with line tables only"
