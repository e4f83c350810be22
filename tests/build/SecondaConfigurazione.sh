#!/usr/bin/env bash
# Configuring again with nothing changed (each ./run does) must leave the
# build up to date: the shared precompiled header is not made again.
set -euo pipefail
sorgente=$1
cartella=$(mktemp -d)
trap 'rm -rf "$cartella"' EXIT
configura() { cmake -S "$sorgente" -B "$cartella" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCV_BUILD_TESTS=OFF \
  -DCV_UNITY=ON >/dev/null; }
configura
cmake --build "$cartella" --target cv_pch_library >/dev/null
configura
lavoro=$(cmake --build "$cartella" --target cv_pch_library)
if grep -q "Building CXX" <<<"$lavoro"; then
  echo "a second configuration rebuilds:"
  echo "$lavoro"
  exit 1
fi
echo "up to date after a second configuration"
