#!/bin/sh
# Builds Debian's libmseed with AddressSanitizer and UBSan (clang), so that the
# miniSEED fuzz target also checks libmseed's own reads and writes:
#   tools/fuzz/libmseed-asan.sh [FOLDER]
#   make fuzz FUZZ_CIBLES=miniseed FUZZ_LIBMSEED=FOLDER/libmseed.a
# FOLDER defaults to build-fuzz/libmseed-asan; the last line printed is the
# library's path.
#
# Machine set-up, once, as root: apt-get source needs a deb-src entry for the
# archive and suite of the machine's Debian entry. Copy that entry (in
# /etc/apt/sources.list.d/debian.sources or /etc/apt/sources.list) to
# /etc/apt/sources.list.d/debian-src.sources with "Types: deb-src" (or
# "deb-src" in place of "deb" on a one-line entry), then run apt-get update.
set -eu
src=$(cd "$(dirname "$0")/../.." && pwd)
sortie=${1:-$src/build-fuzz/libmseed-asan}
mkdir -p "$sortie"
sortie=$(cd "$sortie" && pwd)
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT

cd "$travail"
# A mirror may lack Debian's small patch archive: the upstream archive of the
# same version is then built as it is, which is what the fuzzing needs.
apt-get source --download-only libmseed >apt.log 2>&1 || true
if ls ./*.debian.tar.* >/dev/null 2>&1 && ls ./*.dsc >/dev/null 2>&1; then
  dpkg-source --no-check -x ./*.dsc source >/dev/null
elif ls ./*.orig.tar.* >/dev/null 2>&1; then
  echo "Correctifs Debian introuvables : libmseed est construite depuis l'archive d'origine." >&2
  mkdir source
  tar -xf ./*.orig.tar.* -C source --strip-components=1
else
  cat apt.log >&2
  echo "Impossible de télécharger les sources de libmseed : ajoutez une entrée deb-src (voir l'en-tête de ce script) puis lancez apt-get update." >&2
  exit 1
fi

cd source
# libmseed's own undefined behaviour on a corrupt record (the Steim decoder's
# int sums, a shift by the record length's exponent) is reported in the run's
# log, once per place, without stopping it: UBSan recovers here, unlike in
# Vellaro's code. A memory error still stops the run.
make -s static CC=clang \
  CFLAGS="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined" \
  >../make.log 2>&1 || { cat ../make.log >&2; echo "Échec de la compilation de libmseed." >&2; exit 1; }
cp libmseed.a libmseed.h "$sortie/"
echo "$sortie/libmseed.a"
