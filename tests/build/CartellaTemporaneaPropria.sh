#!/usr/bin/env bash
# Each test program works in a temporary folder of its own, made in the one
# it was started with and removed when it ends: what other programs keep in
# the shared folder (a killed writer's working folder, a folder named like
# a project) is never cleaned by the tests run beside them. The archive
# tests clean dead writers' folders and make and remove a folder "Scuola"
# in the temporary folder they see; their children fork off and are killed.
set -euo pipefail
programmi=$1/tests
comune=$(mktemp -d)
trap 'rm -rf "$comune"' EXIT
# A writer that no longer runs, on this machine, named as the program names
# its working folders.
morto=$(sh -c 'echo $$')
macchina=$(uname -n | tr -d '\n' | sha1sum | cut -c1-8)
mkdir "$comune/.kestrelvane-zip.$morto-$macchina.0badcafe.tmp" "$comune/Scuola"
touch "$comune/.kestrelvane-zip.$morto-$macchina.0badcafe.tmp/Scuola.zip" "$comune/Scuola/tenuto"
prima=$(cd "$comune" && find . | sort)
prove=ComprimiFileTest.EachArchiveLivesInAPrivateFolderOfItsOwn
prove+=:ComprimiFileTest.TheArchiveOfAKilledProgramGoesAtTheNextStart
if ! uscita=$(TMPDIR=$comune QT_QPA_PLATFORM=offscreen "$programmi/app_tests" \
  --gtest_filter="$prove" 2>&1) || ! grep -q '\[  PASSED  \] 2 tests' <<<"$uscita"; then
  echo "the archive tests did not pass:"
  echo "$uscita"
  exit 1
fi
dopo=$(cd "$comune" && find . | sort)
if [ "$dopo" != "$prima" ]; then
  echo "the shared temporary folder changed under the tests:"
  diff <(echo "$prima") <(echo "$dopo") || true
  exit 1
fi
echo "the tests kept to a temporary folder of their own and removed it"
