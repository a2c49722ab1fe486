#!/usr/bin/env python3
"""Draw the samples that data/README.md judges by hand: what the answer lists let in and
what they explain.

Usage: tools/answer-sample.py KIND [--seed SEED] [-n COUNT]

KIND is one of
  base       words of data/attested.txt (small letters or capitals) that hunspell-sr takes
             for a base form: an entry itself, or a form the word list's rules add
  inflected  words of data/attested.txt that hunspell-sr takes only for another entry's form
  refused    words of data/attested.txt that the game refuses, with what data/forms.txt says
  rounds     rounds as the game draws them (a word of data/drawable.txt, padded with filler
             letters), each with the five longest words of data/shown.txt its letters make
  names      names that text shows with a capital (hunspell-sr's entries spelt so), places
             (a class that makes a place's adjective) and people apart
Prints tab-separated lines: the word (folded as the game plays it, then as spelt) and, but
for base and inflected, what the lists say; the judgement is added by hand. The verdict for
base and inflected is printed by --verdict, so that the judging can be done blind first.
Needs hunspell and hunspell-sr.
"""

import argparse
import collections
import os
import random
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, os.pardir, "data"))
DIC = "/usr/share/hunspell/sr_Latn_RS"
FOLDING = str.maketrans({"č": "c", "ć": "c", "š": "s", "ž": "z", "đ": "dj"})
FILLERS = [chr(c) for c in range(ord("A"), ord("Z") + 1) if chr(c) not in "QWX"]


def lines(name):
    with open(os.path.join(DATA, name), encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]


def analyses(words):
    out = subprocess.run(["hunspell", "-d", DIC, "-m", "-i", "utf-8"], input="\n".join(words).encode(),
                         capture_output=True, check=True, env=dict(os.environ, LC_ALL="C.UTF-8")).stdout
    stems = collections.defaultdict(set)
    for line in out.decode().split("\n"):
        fields = line.split()
        if len(fields) >= 2:
            stems[fields[0]].update(f[3:] for f in fields[1:] if f.startswith("st:"))
    return stems


def attested_kinds():
    """The attested words in small letters, as base or inflected by hunspell's analysis."""
    seen = sorted({w.lower() for w in lines("attested.txt") if w == w.lower() or w == w.upper()})
    stems = analyses(seen)
    base = [w for w in seen if w in stems[w]]
    inflected = [w for w in seen if stems[w] and w not in stems[w]]
    return base, inflected


def made_of(letters, word):
    rest = collections.Counter(letters)
    rest.subtract(word.upper())
    return min(rest.values()) >= 0


def rounds(generator, count):
    drawable = collections.defaultdict(list)
    for word in lines("drawable.txt"):
        drawable[len(word)].append(word)
    shown = [(w.translate(FOLDING), w) for w in lines("shown.txt")]
    for _ in range(count):
        length = generator.randint(8, 12)
        word = generator.choice(sorted(drawable[length]))
        letters = word.upper() + "".join(generator.choice(FILLERS) for _ in range(12 - length))
        made = sorted((w for w in shown if made_of(letters, w[0])), key=lambda w: (-len(w[0]), w[0]))
        yield word, letters, made[:5]


def main():
    parser = argparse.ArgumentParser(description="Draw samples of the word lists to judge by hand.")
    parser.add_argument("kind", choices=["base", "inflected", "refused", "rounds", "names"])
    parser.add_argument("--seed", type=int, default=34)
    parser.add_argument("-n", type=int, default=300)
    parser.add_argument("--verdict", action="store_true", help="base, inflected: print whether it is accepted")
    args = parser.parse_args()
    generator = random.Random(args.seed)
    answers = set(lines("words.txt"))
    forms = dict(line.split("\t") for line in lines("forms.txt"))
    forms = {f.translate(FOLDING): b for f, b in forms.items()}
    if args.kind in ("base", "inflected", "refused"):
        base, inflected = attested_kinds()
        if args.kind == "refused":
            pool = [w for w in base + inflected if w.translate(FOLDING) not in answers and 2 <= len(w.translate(FOLDING)) <= 12]
        else:
            pool = base if args.kind == "base" else inflected
        for word in generator.sample(pool, args.n):
            folded = word.translate(FOLDING)
            if args.kind == "refused":
                print(f"{folded}\t{word}\t{forms.get(folded, '?')}")
            elif args.verdict:
                print(f"{folded}\t{word}\t{'accepted' if folded in answers else 'refused'}")
            else:
                print(f"{folded}\t{word}")
    elif args.kind == "rounds":
        for word, letters, best in rounds(generator, args.n):
            print(f"{word}\t{letters}\t" + " ".join(s for _, s in best))
    else:
        entries = [line.split("/")[0] for line in open(DIC + ".dic", encoding="utf-8").read().split("\n")[1:]]
        seen = set(lines("attested.txt"))
        names = sorted({w for w in entries if w[:1].isupper() and w[1:] == w[1:].lower() and w in seen})
        for word in generator.sample(names, args.n):
            folded = word.lower().translate(FOLDING)
            print(f"{folded}\t{word}\t{'accepted' if folded in answers else 'refused'}")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
