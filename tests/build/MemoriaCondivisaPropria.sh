#!/usr/bin/env bash
# Each test program keeps its copies in shared memory in a folder of its own
# there: a dead writer's copy left in /dev/shm itself, which the program
# rightly cleans, is never cleaned by the tests run beside it. The test
# below makes such copies, and counts its own killed writer's.
set -euo pipefail
programmi=$1/tests
# A writer that no longer runs, on this machine, named as the program names
# its copies.
morto=$(sh -c 'echo $$')
macchina=$(uname -n | tr -d '\n' | sha1sum | cut -c1-8)
copia=/dev/shm/.kestrelvane-risolto.$morto-$macchina.0badcafe.tmp
mkdir "$copia"
trap 'rm -rf "$copia"' EXIT
touch "$copia/copia.dbf"
prova=Modifica.TheCopyReadBackFromItsJournalGoesOnceItsWriterIsKilled
if ! uscita=$(QT_QPA_PLATFORM=offscreen "$programmi/engine_tests" --gtest_filter="$prova" 2>&1) ||
  ! grep -q '\[  PASSED  \] 1 test' <<<"$uscita"; then
  echo "the test did not pass:"
  echo "$uscita"
  exit 1
fi
if [ ! -e "$copia/copia.dbf" ]; then
  echo "a dead writer's copy in /dev/shm was cleaned by the test"
  exit 1
fi
echo "the test kept to a folder of its own in shared memory"
