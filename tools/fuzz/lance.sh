#!/bin/sh
# Builds the readers' fuzz target with clang (libFuzzer, ASan, UBSan) and runs
# it: tools/fuzz/lance.sh [seconds]. Needs clang and a built build/ (for the
# rest of the core library). The shipped records seed the corpus.
set -eu
src=$(cd "$(dirname "$0")/../.." && pwd)
out=${FUZZ_DOSSIER:-$(mktemp -d)}
mkdir -p "$out"
qt="$(pkg-config --cflags Qt6Core Qt6Gui)"
# shellcheck disable=SC2086
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$src/src" $qt \
  "$src/tools/fuzz/fuzz_sismo.cpp" "$src/src/core/sismo/sac.cpp" "$src/src/core/sismo/miniseed.cpp" \
  "$src/src/core/sismo/stations.cpp" \
  "$src/build/libvellaro_core.a" $(pkg-config --libs Qt6Core Qt6Gui) -lmseed -o "$out/fuzz_sismo"
mkdir -p "$out/corpus"
for f in "$src"/data/sismogrammes/*/*; do
  case "$f" in *.md) continue ;; esac
  { printf '\000'; head -c 4096 "$f"; } > "$out/corpus/$(basename "$f")"
done
printf '\003%s' "2011-03-11 05:46:24.12" > "$out/corpus/origine"
printf '\003%s' "38.3,142.4,29,11/03/2011 05:46:24,12" > "$out/corpus/evenement"
printf '\002%s' "ECH;48,2;7,16" > "$out/corpus/stations"
"$out/fuzz_sismo" -max_total_time="${1:-600}" -max_len=65536 -rss_limit_mb=4096 "$out/corpus"
