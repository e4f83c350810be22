#!/usr/bin/env bash
# Two working copies of the same sources, at other paths and checked out at
# other times, compile the objects the build generates or configures (Qt's
# resources, the test support, a test of Qt's test library) alike: the second
# takes them from the cache.
set -euo pipefail
sorgente=$1
command -v ccache >/dev/null || { echo "ccache not installed: nothing to check"; exit 0; }
radice=$(mktemp -d)
trap 'rm -rf "$radice"' EXIT
# The cache as the build sets it up, whatever the caller's environment says
# of it (CCACHE_DISABLE for a cold build's time, a cache folder of its own,
# ...): only the cache folder below and the build's own settings count.
while read -r variabile; do
  unset "$variabile"
done < <(compgen -e | grep '^CCACHE_' || true)
export CCACHE_DIR=$radice/cache
oggetti=(
  src/platform/CMakeFiles/platform_resources_1.dir/.rcc/qrc_testiqt.cpp.o
  src/app/CMakeFiles/app_resources_1.dir/.rcc/qrc_stringhe.cpp.o
  src/app/CMakeFiles/app_resources_2.dir/.rcc/qrc_artwork.cpp.o
  tests/ui/buttonbar/CMakeFiles/buttonbar_tests.dir/.rcc/qrc_immagini_barra.cpp.o
  tests/support/CMakeFiles/testsupport.dir/Unity/unity_0_cxx.cxx.o
  tests/ui/buttonbar/CMakeFiles/buttonbar_tests.dir/buttonbar_tests_autogen/mocs_compilation.cpp.o
)
compila() { # copy folder, modification time of its files
  mkdir -p "$1"
  tar -C "$sorgente" --exclude=./build --exclude=./.git -cf - . | tar -C "$1" -xf -
  find "$1" -type f -exec touch -d "$2" {} +
  cmake -S "$1" -B "$1/build/test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCV_BUILD_TESTS=ON -DCV_UNITY=ON >/dev/null
  # Each object alone: its source (rcc writes a resource's first), then the
  # compiler's command, without building the libraries it is linked with.
  for oggetto in "${oggetti[@]}"; do
    origine=$(ninja -C "$1/build/test" -t query "$oggetto" | awk 'trovato && !fatto { print $1; fatto = 1 } /input:/ { trovato = 1 }')
    [ -e "$1/build/test/$origine" ] || [ -e "$origine" ] || ninja -C "$1/build/test" "$origine" >/dev/null
    (cd "$1/build/test" && bash -ec "$(ninja -t commands "$oggetto" | tail -n 1)")
  done
}
compila "$radice/uno/kv" "2026-01-02 03:04:05"
ccache -z >/dev/null
compila "$radice/due/altra/kv" "2026-06-07 08:09:10"
conta() { ccache --print-stats | awk -v k="$1" '$1 == k { n += $2 } END { print n + 0 }'; }
mancati=$(conta cache_miss)
presi=$(( $(conta direct_cache_hit) + $(conta preprocessed_cache_hit) ))
if [ "$mancati" != 0 ] || [ "$presi" -lt "${#oggetti[@]}" ]; then
  echo "the second copy compiled $mancati of ${#oggetti[@]} objects again ($presi from the cache)"
  ccache --print-stats | grep -E 'hit|miss'
  exit 1
fi
echo "the second copy took all ${#oggetti[@]} objects from the cache"
