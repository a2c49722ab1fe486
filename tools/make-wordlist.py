#!/usr/bin/env python3
"""Regenerate data/words.txt from Debian's Serbian hunspell dictionary.

Usage: tools/make-wordlist.py [DIC] [-o OUTPUT] [--check]

DIC defaults to /usr/share/hunspell/sr_Latn_RS.dic (package hunspell-sr) and
OUTPUT to data/words.txt beside this script's directory. With --check nothing
is written: the exit status is 1 when OUTPUT differs from what would be written.

The rules, in the order they are applied to each entry of the .dic file (the
first line, the entry count, is skipped):

 1. The word is the entry up to its first '/' (the affix flags are dropped; no
    affix expansion), surrounding whitespace trimmed.
 2. Entries with a capital letter are left out: those are names.
 3. Abbreviations are left out: the entries in ABBREVIATIONS below.
 4. Roman numerals are left out: entries matching ROMAN_NUMERAL, except the
    real words in NOT_NUMERALS.
 5. The word is folded to the game's alphabet (see fold()); a word that then
    holds anything but a-z is left out.
 6. The words are made distinct and sorted in byte order.

The builder applies the same folding to every line it reads; keep fold() and
tools/wordlist.cpp in step.
"""

import argparse
import collections
import os
import re
import sys
import unicodedata

DEFAULT_DIC = "/usr/share/hunspell/sr_Latn_RS.dic"
DEFAULT_OUTPUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "data", "words.txt"))

# Every entry of sr_Latn_RS.dic in small letters that is an abbreviation (the
# dictionary lists them without their dots). Found by going through the short
# entries without affix flags and the entries without a vowel.
ABBREVIATIONS = frozenset("""
    br cm dipl doc dr gdin gđa gr ing inž itd kg km mr npr prof ps sl str sv tel
    tj tzv ul
""".split())

# A well-formed Roman numeral (1 to 3999) in small letters. The dictionary has
# i to lxxxviii and xc to xcviii, each in small letters and in capitals.
ROMAN_NUMERAL = re.compile(r"m{0,3}(cm|cd|d?c{0,3})(xc|xl|l?x{0,3})(ix|iv|v?i{0,3})")

# Serbian words that are spelt like a Roman numeral: i (and), li (question
# particle), mi (we), vi (you), div (giant).
NOT_NUMERALS = frozenset({"i", "li", "mi", "vi", "div"})

FOLDING = str.maketrans({
    "č": "c", "ć": "c", "š": "s", "ž": "z", "đ": "dj",
    "Č": "C", "Ć": "C", "Š": "S", "Ž": "Z", "Đ": "Dj",
})

ALPHABET_WORD = re.compile(r"[a-z]+")

HEADER = """\
# Kodrevina word list: the entries in small letters of {source}
# (Debian package hunspell-sr, the LibreOffice project's Serbian dictionary),
# without abbreviations and Roman numerals, folded to the letters a-z.
# Licence: GPL-2+ or LGPL-2.1 or MPL-1.1, see data/LICENSE and data/README.md.
# Made by tools/make-wordlist.py; regenerate rather than edit.
"""


def fold(text):
    """Folds the Serbian Latin letters with diacritics to a-z (đ becomes dj)."""
    return unicodedata.normalize("NFC", text).translate(FOLDING)


def read_entries(path):
    with open(path, "rb") as f:
        data = f.read()
    lines = [line.removesuffix("\r") for line in data.decode("utf-8-sig").split("\n")]
    if lines and lines[-1] == "":
        lines.pop()
    if not lines:
        raise ValueError(f"{path} is empty")
    declared = lines[0].strip()
    entries = lines[1:]
    if not declared.isdigit():
        raise ValueError(f"{path}: the first line is not an entry count: {declared!r}")
    if int(declared) != len(entries):
        print(f"note: {path} declares {declared} entries and holds {len(entries)}", file=sys.stderr)
    return entries


def make_words(entries):
    """Returns the sorted distinct words and the count of entries left out per reason."""
    left_out = collections.Counter()
    words = set()
    for entry in entries:
        word = entry.split("/", 1)[0].strip()
        if not word:
            left_out["empty entry"] += 1
        elif any(c.isupper() for c in word):
            left_out["capital letter (name)"] += 1
        elif word in ABBREVIATIONS:
            left_out["abbreviation"] += 1
        elif ROMAN_NUMERAL.fullmatch(word) and word not in NOT_NUMERALS:
            left_out["Roman numeral"] += 1
        else:
            folded = fold(word)
            if not ALPHABET_WORD.fullmatch(folded):
                left_out["other characters"] += 1
            elif folded in words:
                left_out["same as another word once folded"] += 1
            else:
                words.add(folded)
    return sorted(words), left_out


def main():
    parser = argparse.ArgumentParser(description="Regenerate the game's word list from hunspell-sr.")
    parser.add_argument("dic", nargs="?", default=DEFAULT_DIC, help=f"the .dic file (default {DEFAULT_DIC})")
    parser.add_argument("-o", "--output", default=DEFAULT_OUTPUT, help="the word list to write (default data/words.txt)")
    parser.add_argument("--check", action="store_true", help="only compare with OUTPUT; exit 1 if it differs")
    args = parser.parse_args()

    try:
        entries = read_entries(args.dic)
    except (OSError, UnicodeDecodeError, ValueError) as error:
        print(f"make-wordlist: cannot read {args.dic}: {error}", file=sys.stderr)
        return 1
    words, left_out = make_words(entries)
    text = HEADER.format(source=os.path.basename(args.dic)) + "".join(w + "\n" for w in words)
    data = text.encode("utf-8")

    lengths = collections.Counter(len(w) for w in words)
    print(f"{len(entries)} entries read from {args.dic}")
    for reason, count in sorted(left_out.items()):
        print(f"  left out, {reason}: {count}")
    print(f"{len(words)} words, {sum(lengths[n] for n in range(8, 13))} of them 8 to 12 letters long")
    print("  by length: " + ", ".join(f"{n}: {lengths[n]}" for n in sorted(lengths)))

    if args.check:
        try:
            with open(args.output, "rb") as f:
                same = f.read() == data
        except OSError:
            same = False
        print(f"{args.output} is {'up to date' if same else 'out of date'}")
        return 0 if same else 1

    with open(args.output, "wb") as f:
        f.write(data)
    print(f"written to {args.output}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
