#!/usr/bin/env bash
# scripts/test-sanitizers refuses a label filter that matches no test folder
# before it builds anything, and lets a folder's anchored label through; a
# folder that only mentions a test is no test folder, and an excluding
# filter (-LE) goes to ctest unchecked. ctest takes a filter's value only as
# the argument after it (an attached one it ignores, and runs every test):
# the script hands it on so.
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
prova() { # expected exit code, expected text, the script's arguments
  local atteso=$1 testo=$2
  shift 2
  set +e
  uscita=$("$copia/scripts/test-sanitizers" "$@" 2>&1)
  codice=$?
  set -e
  if [ "$codice" != "$atteso" ] || ! grep -qF -- "$testo" <<<"$uscita"; then
    echo "$*: exit $codice (expected $atteso), output:"
    echo "$uscita"
    exit 1
  fi
}
prova 1 "no test folder's label matches: nessuna-cartella" -L 'nessuna-cartella'
prova 1 "'^db\$'" -L 'nessuna-cartella'
prova 1 "no test folder's label matches: ^support\$" -L '^support$'
prova 1 "no test folder's label matches: ^support\$" --label-regex '^support$'
prova 1 "no test folder's label matches: ^support\$" -L'^support$'
prova 1 "no test folder's label matches: ^support\$" --label-regex='^support$'
prova 3 "set-up reached" -L '^db$'
prova 3 "set-up reached" -L '^build$'
prova 3 "set-up reached" -L 'ui/buttonbar'
prova 3 "set-up reached" -LE '^db$'
prova 3 "set-up reached" --label-exclude '^db$'
prova 3 "set-up reached" -L '^db$' -LE 'nessuna-cartella'
if [ -e "$copia/build" ]; then
  echo "a refused filter still made a build folder"
  exit 1
fi

# Past the check: the set-up and the build stand in, and ctest tells what it
# was given.
falsi=$copia/falsi
registro=$copia/ctest-argomenti
mkdir "$falsi"
printf '#!/bin/sh\nexit 0\n' >"$copia/scripts/install-deps"
printf '#!/bin/sh\nmkdir -p build/asan\n' >"$falsi/cmake"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"$REGISTRO"\necho "Total Tests: 1"\n' >"$falsi/ctest"
chmod +x "$copia/scripts/install-deps" "$falsi/cmake" "$falsi/ctest"
consegna() { # the script's argument, then what ctest must be given for it
  local dato=$1
  shift
  : >"$registro"
  if ! PATH="$falsi:$PATH" REGISTRO="$registro" JOBS=1 "$copia/scripts/test-sanitizers" \
    "$dato" >/dev/null 2>&1; then
    echo "$dato: refused"
    exit 1
  fi
  local atteso
  atteso=$(printf '%s\n' -N "$@" --output-on-failure --no-tests=error -j 1 "$@")
  if [ "$(cat "$registro")" != "$atteso" ]; then
    echo "$dato: ctest was given:"
    cat "$registro"
    exit 1
  fi
}
consegna '-L^network$' -L '^network$'
consegna '--label-regex=^network$' --label-regex '^network$'
consegna '-LE^db$' -LE '^db$'
consegna '--label-exclude=^db$' --label-exclude '^db$'
consegna '-R^Modifica' -R '^Modifica'
consegna '--tests-regex=^Modifica=' --tests-regex '^Modifica='
consegna '-E^Modifica' -E '^Modifica'
consegna '--exclude-regex=^Modifica' --exclude-regex '^Modifica'
consegna '--repeat=until-fail:2' '--repeat=until-fail:2'
echo "a filter that matches no folder is refused before the build; -LE goes through;"
echo "attached filter values reach ctest separated"
