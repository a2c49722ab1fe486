#!/usr/bin/env python3
"""Make a word list some times as large as data/words.txt, for measuring.

Usage: tools/make-large-wordlist.py FACTOR [-i INPUT] [-o OUTPUT] [--seed N]

The list holds every word of INPUT (default data/words.txt) and as many made-up words as
it takes to have FACTOR times as many distinct words of each length the game plays (2 to
12 letters; the shortest may run out of combinations first). Longer words are kept as
they are.
A made-up word joins the first syllables of one real word to the last syllables of
another, so it reads like a word of the language and sorts among the real ones. The same
arguments always give the same bytes.
"""

import argparse
import collections
import pathlib
import random
import re
import sys

VOWELS = "aeiou"
SYLLABLE = re.compile(r"[^aeiou]*[aeiou]+|[^aeiou]+$")


def syllables(word):
    return SYLLABLE.findall(word)


def read_words(path):
    with open(path, encoding="utf-8") as stream:
        return [line.strip() for line in stream if line.strip() and not line.startswith("#")]


def main():
    parser = argparse.ArgumentParser(description="A larger word list made from the shipped one, for measuring.")
    parser.add_argument("factor", type=int, help="how many times as many words as the input")
    parser.add_argument("-i", "--input", default=str(pathlib.Path(__file__).resolve().parent.parent / "data" / "words.txt"))
    parser.add_argument("-o", "--output", default="-")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    if args.factor < 1:
        parser.error("FACTOR must be at least 1")

    words = read_words(args.input)
    wanted = collections.Counter(len(word) for word in words)
    by_length = {length: count * args.factor for length, count in wanted.items() if 2 <= length <= 12}
    known = set(words)
    made = collections.Counter(len(word) for word in known)
    heads = [syllables(word) for word in words if len(syllables(word)) >= 2]
    rng = random.Random(args.seed)
    result = set(known)
    # Lengths that can still take words; the shortest run out of combinations.
    open_lengths = {length for length, goal in by_length.items() if made[length] < goal}
    # A length whose made-up words keep coming out as words it has is closed.
    repeats = collections.Counter()
    while open_lengths:
        first = rng.choice(heads)
        second = rng.choice(heads)
        cut_first = rng.randint(1, len(first) - 1)
        cut_second = rng.randint(1, len(second) - 1)
        word = "".join(first[:cut_first] + second[cut_second:])
        length = len(word)
        if length not in open_lengths:
            continue
        if word in result:
            repeats[length] += 1
            if repeats[length] > 1000:
                open_lengths.discard(length)
            continue
        repeats[length] = 0
        result.add(word)
        made[length] += 1
        if made[length] >= by_length[length]:
            open_lengths.discard(length)

    text = "".join(word + "\n" for word in sorted(result))
    if args.output == "-":
        sys.stdout.write(text)
    else:
        pathlib.Path(args.output).write_text(text, encoding="utf-8")
    played = sum(1 for word in result if 2 <= len(word) <= 12)
    played_before = sum(1 for word in known if 2 <= len(word) <= 12)
    print(f"{played} words of 2 to 12 letters ({played / played_before:.2f}x {played_before})", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
