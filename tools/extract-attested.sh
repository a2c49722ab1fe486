#!/bin/sh
# Writes data/attested.txt: the words of Serbian text in Latin letters that Debian's
# tesseract-ocr-srp-latn carries as its word list (the LSTM word dawg of
# srp_latn.traineddata), made from text of the web. make-wordlist.py reads it to tell a
# word seen in real text from a form only the affix rules make, and a common word from a
# rare one. Only the words hunspell-sr knows are kept: make-wordlist.py asks nothing of the
# others (English and other languages' words of the web, misspellings). The build never runs
# this; the committed list is what is read.
#
# Usage: tools/extract-attested.sh [TRAINEDDATA] [OUTPUT]
# Needs combine_tessdata and dawg2wordlist (package tesseract-ocr), and hunspell with
# hunspell-sr.
set -eu

here=$(dirname "$0")
traineddata=${1:-/usr/share/tesseract-ocr/5/tessdata/srp_latn.traineddata}
dictionary=/usr/share/hunspell/sr_Latn_RS
output=${2:-$here/../data/attested.txt}
version=$(dpkg-query -W -f '${Version}' tesseract-ocr-srp-latn 2>/dev/null || echo unknown)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$traineddata" "$work/srp_latn.traineddata"
combine_tessdata -e "$work/srp_latn.traineddata" "$work/srp_latn.lstm-word-dawg" >/dev/null 2>&1
combine_tessdata -e "$work/srp_latn.traineddata" "$work/srp_latn.lstm-unicharset" >/dev/null 2>&1
dawg2wordlist "$work/srp_latn.lstm-unicharset" "$work/srp_latn.lstm-word-dawg" "$work/words" >/dev/null 2>&1

{
    echo "# Words of Serbian text in Latin letters, as tesseract-ocr-srp-latn $version carries"
    echo "# them (the word list of srp_latn.traineddata, from text of the web), in their own letter"
    echo "# case; only words of letters that hunspell-sr knows. Copyright 2006-2022 Google Inc.;"
    echo "# licence: Apache-2.0."
    echo "# Made by tools/extract-attested.sh; regenerate rather than edit."
    # Words of letters only (no digits, dots of web addresses or hyphens) that hunspell accepts.
    LC_ALL=C.UTF-8 grep -x '[[:alpha:]]\+' "$work/words" | hunspell -d "$dictionary" -G | LC_ALL=C sort -u
} >"$output.tmp"
mv "$output.tmp" "$output"
echo "$(grep -vc '^#' "$output") words written to $output"
