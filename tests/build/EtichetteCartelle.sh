#!/usr/bin/env bash
# Every test carries its folder's label, and a folder's label runs exactly
# that folder's program (`ctest -L '^network$'`, as the README shows); the
# anchored label of a folder whose name is part of another's runs only its own.
set -euo pipefail
cd "$1"
conta() { ctest -N "$@" | sed -n 's/^Total Tests: //p'; }
senza=$(conta -LE '.')
if [ "$senza" != 0 ]; then
  echo "$senza tests have no label:"
  ctest -N -LE '.'
  exit 1
fi
for cartella in network db; do
  programma=$(tests/${cartella}_tests --gtest_list_tests | grep -c '^  ')
  etichetta=$(conta -L "^$cartella\$")
  if [ "$programma" = 0 ] || [ "$etichetta" != "$programma" ]; then
    echo "-L '^$cartella\$' selects $etichetta tests, the $cartella program has $programma"
    exit 1
  fi
done
# scripts/test-sanitizers reads this count to stop on a filter that selects nothing.
nessuno=$(conta -L '^nessuna-cartella$')
if [ "$nessuno" != 0 ]; then
  echo "a label that names no folder counts \"$nessuno\" tests, not 0"
  exit 1
fi
echo "every test labelled; -L '^network\$' and -L '^db\$' run their programs' tests"
