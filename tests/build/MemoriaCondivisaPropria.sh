#!/usr/bin/env bash
# Each test program keeps its copies in shared memory in a folder of its own
# there: a dead writer's copy left beside that folder, which the program
# rightly cleans, is never cleaned by the tests run beside it. The test
# below makes such copies, and counts its own killed writer's.
#
# The check plants in a folder of its own in shared memory, given to the
# test as the one it makes its folder in: a start of the program or another
# tree's tests cleaning /dev/shm meanwhile touch nothing of the check's.
set -euo pipefail
programmi=$1/tests
comune=$(mktemp -d /dev/shm/kestrelvane-verifica.XXXXXX)
trap 'rm -rf "$comune"' EXIT
prova=Modifica.TheCopyReadBackFromItsJournalGoesOnceItsWriterIsKilled
esegui() { # shared-memory folder
  KV_MEMORIA_CONDIVISA=$1 QT_QPA_PLATFORM=offscreen "$programmi/engine_tests" \
    --gtest_filter="$prova" 2>&1
}
# The folder given is the one the test works in: one that does not exist
# stops it before any test.
if esegui "$comune/assente" >/dev/null; then
  echo "the test ran without the shared-memory folder it was given"
  exit 1
fi
# A writer that no longer runs, on this machine, named as the program names
# its copies.
morto=$(sh -c 'echo $$')
macchina=$(uname -n | tr -d '\n' | sha1sum | cut -c1-8)
copia=$comune/.kestrelvane-risolto.$morto-$macchina.0badcafe.tmp
mkdir "$copia"
touch "$copia/copia.dbf"
prima=$(cd "$comune" && find . | sort)
if ! uscita=$(esegui "$comune") || ! grep -q '\[  PASSED  \] 1 test' <<<"$uscita"; then
  echo "the test did not pass:"
  echo "$uscita"
  exit 1
fi
dopo=$(cd "$comune" && find . | sort)
if [ "$dopo" != "$prima" ]; then
  echo "the shared-memory folder changed under the test:"
  diff <(echo "$prima") <(echo "$dopo") || true
  exit 1
fi
echo "the test kept to a folder of its own in shared memory and removed it"
