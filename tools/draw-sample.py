#!/usr/bin/env python3
"""Draw words from data/drawable.txt as the game draws them, to judge the pool by hand.

Usage: tools/draw-sample.py [-n COUNT] [--seed SEED] [DRAW-LIST]

Each draw takes a length from 8 to 12 uniformly, then a word of that length uniformly,
as a new game does; a word may come twice. Prints one line per draw: the word and its
length, tab-separated, for a third column with the judgement (data/draw-sample.tsv).
"""

import argparse
import collections
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_LIST = os.path.normpath(os.path.join(HERE, os.pardir, "data", "drawable.txt"))


def main():
    parser = argparse.ArgumentParser(description="Draw words from the draw pool as the game does.")
    parser.add_argument("draw_list", nargs="?", default=DEFAULT_LIST, help="the draw pool (default data/drawable.txt)")
    parser.add_argument("-n", type=int, default=300, help="how many draws (default 300)")
    parser.add_argument("--seed", type=int, default=25, help="the generator's seed (default 25)")
    args = parser.parse_args()

    by_length = collections.defaultdict(list)
    with open(args.draw_list, encoding="utf-8") as f:
        for line in f:
            word = line.strip()
            if word and not word.startswith("#"):
                by_length[len(word)].append(word)
    generator = random.Random(args.seed)
    for _ in range(args.n):
        length = generator.randint(8, 12)
        print(f"{generator.choice(sorted(by_length[length]))}\t{length}")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
