#!/usr/bin/env bash
# scripts/test-sanitizers refuses a label filter that matches no test folder
# before it builds anything, and lets a folder's anchored label through.
set -euo pipefail
sorgente=$1
copia=$(mktemp -d)
trap 'rm -rf "$copia"' EXIT
mkdir -p "$copia/scripts"
cp "$sorgente/scripts/test-sanitizers" "$copia/scripts/"
(cd "$sorgente" && find tests -name CMakeLists.txt -exec cp --parents {} "$copia" \;)
# Reaching the set-up means the filter was let through.
printf '#!/bin/sh\necho "set-up reached"\nexit 3\n' >"$copia/scripts/install-deps"
chmod +x "$copia/scripts/install-deps"
prova() { # filter, expected exit code, expected text
  set +e
  uscita=$("$copia/scripts/test-sanitizers" -L "$1" 2>&1)
  codice=$?
  set -e
  if [ "$codice" != "$2" ] || ! grep -qF -- "$3" <<<"$uscita"; then
    echo "-L '$1': exit $codice (expected $2), output:"
    echo "$uscita"
    exit 1
  fi
}
prova 'nessuna-cartella' 1 "no test folder's label matches: nessuna-cartella"
prova 'nessuna-cartella' 1 "'^db\$'"
prova '^db$' 3 "set-up reached"
prova 'ui/buttonbar' 3 "set-up reached"
if [ -e "$copia/build" ]; then
  echo "a refused filter still made a build folder"
  exit 1
fi
echo "a filter that matches no folder is refused before the build"
