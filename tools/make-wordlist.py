#!/usr/bin/env python3
"""Regenerate data/words.txt and data/drawable.txt from Debian's Serbian hunspell dictionary.

Usage: tools/make-wordlist.py [DIC] [-o OUTPUT] [--draw-output DRAW] [--attested SEEN]
                              [--builder BUILDER] [--check]

DIC defaults to /usr/share/hunspell/sr_Latn_RS.dic (package hunspell-sr; its
.aff file is read from beside it), OUTPUT to data/words.txt and DRAW to
data/drawable.txt beside this script's directory. SEEN, data/attested.txt by
default, holds the words seen in text (tools/extract-attested.sh makes it from
tesseract-ocr-srp-latn). BUILDER, build/kodrevina-builder by default, folds the
words (its --fold). With --check nothing is written: the exit status is 1 when an
output differs from what would be written. Needs the programs hunspell and the
builder.

What goes into the list: the base forms a dictionary of the language lists —
nouns in the nominative singular, verbs in the infinitive, adjectives in the
masculine nominative singular (the indefinite and the definite form: dobar and
dobri, velik and veliki), adverbs (brzo, and in each degree: brže, najbrže),
and the words that do not inflect. Every other inflected form stays out.

hunspell-sr's affix file carries no tags saying which form an affix makes, so
the rule is read from the affix classes themselves. An entry of the .dic file
is a stem with the suffix classes that inflect it; a class is the paradigm of
one word, one rule (strip, add) per form:

 1. The entry itself is kept. hunspell-sr stores a noun in the nominative
    singular, a verb in the infinitive, an adjective in a masculine singular
    form (or, for some, the neuter: kratko, gorko), a word that does not
    inflect as it is. A noun's, verb's or pronoun's class gives nothing more.
 2. A class declines an adjective when it has the forms P+ih, P+im, P+oj, and
    P+og (hard stem) or P+eg (soft stem), for one stem P. If it has a rule
    that gives the entry back unchanged (strip equal to add), it declines the
    entry itself, and adds its masculine definite form P+i (velik -> veliki).
    If, besides, exactly one of its rules is not P followed by an adjective's
    ending (dobri -> dobar, srećni -> srećan, kratko -> kratak) or is P itself
    (velik), that rule makes the masculine indefinite form, which is added,
    and so is the neuter singular, P+o, or P+e for a soft stem, which is the
    adverb made from the adjective (brz -> brzo, lep -> lepo, loš -> loše).
    An adjective without an indefinite form gets no neuter: those are the
    relational adjectives (srpski, drveni), whose neuter is no adverb.
 3. A class that shares an entry with the prefix naj- (PFX 989, the
    superlative) makes comparatives (brz/1001 -> brži, bržeg, ...): of it only
    the neuter singular is kept, which is the comparative adverb (brže,
    manje), and with naj- before it the superlative adverb (najbrže).
 4. Any other class that does not give the entry back makes forms of another
    word, a possessive adjective (prijatelj/1250 -> prijateljev) or a noun of
    a place's inhabitants, and adds nothing.
 5. An entry with the prefix class ne- (PFX 19) also gives ne- before itself
    and before each form rule 2 adds (prijatelj -> neprijatelj, srećni ->
    nesrećan).
 6. Every form rules 2, 3 and 5 add is confirmed by hunspell's own analysis
    (hunspell -m): hunspell must derive it from its entry by that class (and
    that prefix). A form it does not derive so stops the script. Of them, only
    the masculine definite of an entry's own adjective (veliki) and the
    adjectives of places stay unless seen in text (in SEEN, in small letters or
    all in capitals): the rules cannot tell a participle's neuter (pomagano)
    from an adverb, nor a ne- word that is one (nesrećan) from one that is none
    (negrubost), but text can.
 7. The words in WORDS_OUTSIDE_ENTRIES are added: common adverbs and pronouns
    that hunspell-sr holds only as a form of an unrelated entry (kako as a case
    of kaka, sada of sad) or of an adjective without an indefinite form
    (malo, mnogo, vrlo); hunspell must accept each.
 8. Left out: words with a capital letter (names), the abbreviations in
    ABBREVIATIONS, Roman numerals (ROMAN_NUMERAL, except NOT_NUMERALS), the
    two-letter entries in NOT_WORDS, and the names of places that hunspell-sr
    also holds in small letters only to make their adjective: a word all of
    whose entries have only classes that decline an adjective in -ski, -čki,
    -ćki, -ški or -cki of another word (sombor/1061 -> somborski, srbija/1206
    -> srpski, srbijanski). Those adjectives, the adjectives of places and
    peoples, are added in the masculine.
 9. Ekavian only: a word with ije or je after a consonant is left out when
    reading some of those as e gives a word of the list or a form rule 6 left
    out (dijete -> dete, mlijeko -> mleko, vidjeti -> videti, bezbijednost ->
    bezbednost, istovjetan -> istovetan), or when reading đe at the start of a
    word or after a consonant as de does (đed -> ded, ovđe -> ovde); and so
    is a word that starts with a consonant and je (tjedan, bjesniti), which
    ekavian has only in lj, nj, đ and sj-. Not yat: a verbal noun's final -nje
    (venčanje, oranje), lj and nj before it (odeljenje), and a comparative
    adverb's final -ije or -je (lošije, tanje).
10. The builder folds the words to the game's alphabet (kodrevina-builder
    --fold: č and ć to c, š to s, ž to z, đ to dj; a word that then holds
    anything but a-z is left out), makes them distinct and sorts them in byte
    order. The script has no folding of its own.

11. The draw pool (--draw-output): of the words of 8 to 12 letters, the entries of
    hunspell-sr (rule 1, no form the rules make) seen in text and common; see
    MIN_DRAWABLE for the rule.

What the rules let in wrongly is measured in data/README.md. Rule 9 takes out an
ekavian word whose je after l or n is its own when its twin exists (grljeni,
beside grleni).
"""

import argparse
import collections
import itertools
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_DIC = "/usr/share/hunspell/sr_Latn_RS.dic"
DEFAULT_OUTPUT = os.path.normpath(os.path.join(HERE, os.pardir, "data", "words.txt"))
DEFAULT_DRAW_OUTPUT = os.path.normpath(os.path.join(HERE, os.pardir, "data", "drawable.txt"))
DEFAULT_ATTESTED = os.path.normpath(os.path.join(HERE, os.pardir, "data", "attested.txt"))
DEFAULT_BUILDER = os.path.normpath(os.path.join(HERE, os.pardir, "build", "kodrevina-builder"))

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

# Words that do not inflect and that hunspell-sr holds only as a form of an
# unrelated entry, so that no rule above finds them: kako (a case of kaka),
# sada (of sad), to and ovo (of taj, ovaj), prvo (of prvi), pola (of pol), ... and do
# and ili, whose only entries make a place's adjective (Do, Ili; rule 8). Found by
# looking up the common adverbs and conjunctions that the rules above miss.
WORDS_OUTSIDE_ENTRIES = frozenset("""
    kako sada teško mnogo malo premalo vrlo levo toliko koliko ovoliko onoliko nekoliko jedino ona nešto
    to ovo te se pola zimi prvo drugo duplo do ili
""".split())

# Two-letter entries that are no Serbian words: ad (the Latin preposition; the word for hell
# is pakao), ai, oo, ua (letters a player would not take for a word). Found by going
# through the 93 words of two letters.
NOT_WORDS = frozenset("ad ai oo ua".split())

# The relational adjective a place name's class makes (Sombor -> somborski, Srbija ->
# srpski, Kina -> kineski): its masculine ends in -ski, -čki, -ćki, -ški or -cki.
PLACE_ADJECTIVE = re.compile(r"(?:s|č|ć|š|c)ki$")

# The prefix classes: ne- (negation) and naj- (superlative, only beside comparatives).
NEGATION_PREFIX = "19"
SUPERLATIVE_PREFIX = "989"
PREFIXES = {NEGATION_PREFIX: "ne", SUPERLATIVE_PREFIX: "naj"}

# The endings of an adjective's declension after its stem P (the masculine
# indefinite being P itself, or another rule for an adjective with a fleeting a).
ADJECTIVE_ENDINGS = frozenset("a e i im ima ih o og oga oj om ome omu u eg ega em emu".split())

# The ijekavian reflexes of the old vowel yat that ekavian reads as e: ije and je
# after a consonant (a word that starts with je, or has je after a vowel, is not
# one: jesen, pojen), and đe at the start of a word or after a consonant, dje spelt as
# it is said (đed, ded; ovđe, ovde); after a vowel đe is as often ekavian's own (rađen,
# vođen).
YAT = re.compile(r"(?<=[^\W\d_aeiou])(?:ije|je|đe)|^đe")
YAT_EKAVIAN = {"ije": "e", "je": "e", "đe": "de"}

# A word that starts with a consonant and je is ijekavian even without an ekavian twin in
# the list (tjedan, the week, ekavian nedelja; bjesniti, pjesan): ekavian has no such start
# but lj, nj, đ and sj (sjediniti, s- before jedin-).
IJEKAVIAN_START = re.compile(r"^[bcčćdfghkmprtvzž]je")

# The draw pool: an entry of hunspell-sr (not a form the rules above make) that is a word
# of the list and is seen in text itself, no name (an entry spelt with a capital besides),
# no verb's gerund (an entry in -ći without affix classes: igrajući), nothing offensive,
# no ije or je that may be yat; and common: of the words of its length, those with at least
# K of their forms seen in text, K the highest of MAX_FORMS_SEEN down to 1 that leaves
# MIN_DRAWABLE words of that length (long words have fewer forms seen, in a list of
# common words as long as this one).
MAX_FORMS_SEEN = 6
MIN_DRAWABLE = 300
DRAW_LENGTHS = range(8, 13)

# Vulgar words and slurs, by the roots they are made from: hunspell-sr marks no word as
# such. jeb-, kurv-, kurc-, kurč-, pičk-, pizd-, govn-, sranj-, drk- (vulgar); peder,
# šiptar, cigan, retard- (slurs).
OFFENSIVE = re.compile(r"jeb|kurv|kur[cč]|pičk|pizd|govn|sranj|drk|peder|šiptar|cigan|retard")

DRAW_HEADER = """\
# Kodrevina draw pool: the words of data/words.txt the computer draws, the common ones
# of {source} (Debian package hunspell-sr) of 8 to 12 letters: entries seen in text
# with most of their forms (data/attested.txt, from Debian package tesseract-ocr-srp-latn),
# no names, nothing offensive, ekavian. Licence: see data/LICENSE and data/README.md.
# Made by tools/make-wordlist.py; regenerate rather than edit.
"""

HEADER = """\
# Kodrevina word list: the base forms in small letters of {source}
# (Debian package hunspell-sr, the LibreOffice project's Serbian dictionary),
# nouns, verbs, adjectives (also of places and peoples), adverbs and the words that
# do not inflect, ekavian, without names, abbreviations and Roman numerals, the forms
# the affix rules make only when seen in text (data/attested.txt), folded to a-z.
# Licence: GPL-2+ or LGPL-2.1 or MPL-1.1, see data/LICENSE and data/README.md.
# Made by tools/make-wordlist.py; regenerate rather than edit.
"""


class Rule:
    __slots__ = ("strip", "add", "condition")

    def __init__(self, strip, add, condition):
        self.strip = "" if strip == "0" else strip
        self.add = "" if add == "0" else add
        self.condition = re.compile("(?:" + condition + ")$") if condition != "." else None

    def apply(self, stem):
        """The suffixed form of stem, or None when the rule does not apply to it."""
        if not stem.endswith(self.strip) or (self.condition and not self.condition.search(stem)):
            return None
        return stem[: len(stem) - len(self.strip)] + self.add


def read_lines(path):
    with open(path, "rb") as f:
        data = f.read()
    lines = [line.removesuffix("\r") for line in data.decode("utf-8-sig").split("\n")]
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def read_affixes(path):
    """Returns the suffix classes: flag -> rules in the file's order."""
    suffixes = {}
    header = re.compile(r"(SFX|PFX) (\S+) [YN] \d+$")
    for line in read_lines(path):
        fields = line.split()
        if len(fields) < 4 or fields[0] not in ("SFX", "PFX"):
            continue
        if len(fields) == 4 and header.match(line.strip()):
            if fields[0] == "SFX":
                suffixes[fields[1]] = []
        elif fields[0] == "SFX":
            suffixes[fields[1]].append(Rule(fields[2], fields[3], fields[4] if len(fields) > 4 else "."))
    return suffixes


def read_entries(path):
    lines = read_lines(path)
    if not lines:
        raise ValueError(f"{path} is empty")
    declared = lines[0].strip()
    if not declared.isdigit():
        raise ValueError(f"{path}: the first line is not an entry count: {declared!r}")
    entries = []
    for line in lines[1:]:
        word, _, flags = line.strip().partition("/")
        entries.append((word.strip(), [f for f in flags.split(",") if f]))
    if int(declared) != len(entries):
        print(f"note: {path} declares {declared} entries and holds {len(entries)}", file=sys.stderr)
    return entries


def adjective_stems(rules):
    """The stems P of the adjectives a class declines, each with whether it is hard."""
    adds = [r.add for r in rules]
    stems = []
    for p in sorted({a[:-2] for a in adds if a.endswith("ih")}):
        present = {a[len(p):] for a in adds if a.startswith(p)}
        if {"ih", "im", "oj"} <= present and ("og" in present or "eg" in present):
            stems.append((p, "og" in present))
    return stems


def adjective_stem(rules):
    """The stem P of a class that declines an adjective and whether it is hard, or None."""
    stems = adjective_stems(rules)
    return stems[0] if stems else None


def base_form_rules(rules, comparative):
    """The rules of a suffix class that make base forms other than the entry (rules 2 and 3)."""
    declension = adjective_stem(rules)
    if declension is None:
        return []
    p, hard = declension
    neuter = p + ("o" if hard else "e")
    if comparative:
        return [r for r in rules if r.add == neuter]
    if not any(r.strip == r.add for r in rules):
        return []
    wanted = {p + "i"}
    indefinite = [r.add for r in rules if not (r.add.startswith(p) and r.add[len(p):] in ADJECTIVE_ENDINGS)]
    if len(indefinite) == 1:
        wanted.update(indefinite)
        wanted.add(neuter)
    return [r for r in rules if r.add in wanted]


def is_raw_word(word):
    return (bool(word) and not any(c.isupper() for c in word) and word not in ABBREVIATIONS
            and not (ROMAN_NUMERAL.fullmatch(word) and word not in NOT_NUMERALS))


class Expansion:
    """What the entries give: the words kept as they are and the forms to confirm."""

    def __init__(self):
        self.words = set()                            # rules 1 and 7
        self.derived = collections.defaultdict(set)   # form -> {(entry, flag, prefix)}
        self.sure = set()            # derived forms kept without being seen in text
        self.comparatives = set()    # the comparative and superlative adverbs (rule 3)
        self.places = set()          # entries kept only to make a place's adjective
        self.place_adjectives = set()
        self.left_out = collections.Counter()


def place_adjective_rules(rules, comparative):
    """The rules making the masculine of the adjectives a class makes of another word (a
    place's: Srbija -> srpski, srbijanski), or [] when the class declines its own entry."""
    if comparative or any(r.strip == r.add for r in rules):
        return []
    masculines = {p + "i" for p, _ in adjective_stems(rules)}
    return [r for r in rules if r.add in masculines]


def expand(entries, suffixes):
    comparatives = {flag for _, flags in entries if SUPERLATIVE_PREFIX in flags for flag in flags}
    chosen = {flag: base_form_rules(rules, flag in comparatives) for flag, rules in suffixes.items()}
    place_rules = {flag: place_adjective_rules(rules, flag in comparatives) for flag, rules in suffixes.items()}
    result = Expansion()

    # Rule 8: a small-letter word all of whose entries only make a place's adjective is the
    # place's name (sombor/1061 beside Sombor/2; srbija/1206, whose adjective is srpski).
    flags_of = collections.defaultdict(set)
    for word, flags in entries:
        flags_of[word].update(f for f in flags if f not in PREFIXES)
    for word, flags in flags_of.items():
        if not flags or not is_raw_word(word):
            continue
        made = [(flag, [r.apply(word) for r in place_rules.get(flag, [])]) for flag in flags]
        if all(forms and None not in forms and all(PLACE_ADJECTIVE.search(f) for f in forms) for _, forms in made):
            result.places.add(word)
            for flag, forms in made:
                for form in forms:
                    result.derived[form].add((word, flag, None))
                    result.sure.add(form)
                    result.place_adjectives.add(form)

    for word, flags in entries:
        if not is_raw_word(word):
            result.left_out["capital letter, abbreviation or Roman numeral" if word else "empty entry"] += 1
            continue
        if word in result.places:
            result.left_out["a place's name, kept by hunspell-sr only to make its adjective"] += 1
            continue
        if word in NOT_WORDS:
            result.left_out["two letters that are no word"] += 1
            continue
        result.words.add(word)
        if NEGATION_PREFIX in flags:
            result.derived[PREFIXES[NEGATION_PREFIX] + word].add((word, None, NEGATION_PREFIX))
        for flag in flags:
            comparative = flag in comparatives
            prefix = SUPERLATIVE_PREFIX if comparative else NEGATION_PREFIX
            for rule in chosen.get(flag, ()):
                form = rule.apply(word)
                if form is None or form == word:
                    continue
                result.derived[form].add((word, flag, None))
                if comparative:
                    result.comparatives.add(form)
                elif any(r.strip == r.add for r in suffixes[flag]) and rule.add == adjective_stem(suffixes[flag])[0] + "i":
                    # The masculine definite of the entry's own adjective (velik -> veliki).
                    result.sure.add(form)
                if prefix in flags:
                    result.derived[PREFIXES[prefix] + form].add((word, flag, prefix))
                    if comparative:
                        result.comparatives.add(PREFIXES[prefix] + form)
    return result


def analyse(dic, words):
    """hunspell -m on the words: word -> list of analyses, each a list of its fields."""
    base = dic[:-4] if dic.endswith(".dic") else dic
    text = "".join(w + "\n" for w in words)
    result = subprocess.run(["hunspell", "-d", base, "-m", "-i", "utf-8"], input=text.encode("utf-8"),
                            capture_output=True, check=True, env=dict(os.environ, LC_ALL="C.UTF-8"))
    analyses = collections.defaultdict(list)
    for line in result.stdout.decode("utf-8").split("\n"):
        fields = line.split()
        if len(fields) >= 2:
            analyses[fields[0]].append(fields[1:])
    return analyses


def confirmed(analysis, entry, flag, prefix):
    fields = set(analysis)
    return (f"st:{entry}" in fields and (flag is None or f"fl:{flag}" in fields)
            and (prefix is None or f"fl:{prefix}" in fields))


def yat_reflexes(word, comparative):
    """The matches of YAT in word that may be yat: not the endings that are no yat."""
    for match in YAT.finditer(word):
        before, rest = word[match.start() - 1:match.start()], word[match.end():]
        if match.group() == "je" and before == "n" and not rest:
            continue    # a verbal noun's -nje (venčanje, oranje), a comparative's (tanje)
        if match.group() == "je" and before in ("l", "n") and rest == "nje":
            continue    # -ljenje, -njenje: the verb's lj, nj before -enje (odeljenje)
        if comparative and not rest:
            continue    # a comparative's -ije, -je (lošije, bolje)
        yield match


def ekavian_twins(word, words, comparative=False):
    """The spellings with some of the word's yat reflexes read ekavian that are in words."""
    pieces, start = [], 0
    for match in yat_reflexes(word, comparative):
        pieces += [(word[start:match.start()],), (match.group(), YAT_EKAVIAN[match.group()])]
        start = match.end()
    if not pieces or len(pieces) > 12:
        return []
    pieces.append((word[start:],))
    twins = []
    for spelling in itertools.product(*pieces):
        candidate = "".join(spelling)
        if candidate != word and candidate in words:
            twins.append(candidate)
    return twins


def fold(builder, words):
    result = subprocess.run([builder, "--fold", "-"], input="".join(w + "\n" for w in words).encode("utf-8"),
                            capture_output=True)
    if result.returncode != 0:
        raise RuntimeError(f"{builder} --fold failed: {result.stderr.decode('utf-8', 'replace').strip()}")
    return result.stdout.decode("ascii").split()


def read_attested(path):
    """The words of data/attested.txt written in small letters or all in capitals, in small
    letters. A word seen only with a capital first letter may be a name and is not taken."""
    seen = set()
    for line in read_lines(path):
        word = line.strip()
        if word and not word.startswith("#") and (word == word.lower() or word == word.upper()):
            seen.add(word.lower())
    return seen


def forms_seen(analyses):
    """entry -> how many of the words seen in text hunspell derives from it."""
    count = collections.Counter()
    for word, found in analyses.items():
        for entry in {field[3:] for analysis in found for field in analysis if field.startswith("st:")}:
            count[entry] += 1
    return count


def drawable(expansion, words, seen, seen_forms, names, entry_flags, letters):
    """The draw pool before folding (see MIN_DRAWABLE) and the K chosen for each length."""
    candidates = collections.defaultdict(list)
    for word in expansion.words & words:
        gerund = word.endswith("ći") and not entry_flags[word]
        if (word in seen and word not in names and not gerund and not OFFENSIVE.search(word)
                and not any(yat_reflexes(word, False))):
            candidates[letters(word)].append(word)
    pool, chosen = set(), {}
    for length in DRAW_LENGTHS:
        for k in range(MAX_FORMS_SEEN, 0, -1):
            common = [w for w in candidates[length] if seen_forms[w] >= k]
            if len(common) >= MIN_DRAWABLE or k == 1:
                break
        chosen[length] = k
        pool.update(common)
    return pool, chosen


def places_seen(expansion, suffixes, seen_analyses):
    """The adjectives of places (masculine) with a form seen in text (srpskog, somborska)."""
    found = set()
    for analyses in seen_analyses.values():
        for analysis in analyses:
            fields = dict(f.split(":", 1) for f in analysis if ":" in f)
            entry, flag = fields.get("st"), fields.get("fl")
            if entry in expansion.places and flag in suffixes:
                found.update(r.apply(entry) for r in place_adjective_rules(suffixes[flag], False))
    return found - {None}


def write_or_check(path, data, check):
    if check:
        try:
            with open(path, "rb") as f:
                same = f.read() == data
        except OSError:
            same = False
        print(f"{path} is {'up to date' if same else 'out of date'}")
        return same
    with open(path, "wb") as f:
        f.write(data)
    print(f"written to {path}")
    return True


def folded_length(word):
    """The word's length once folded (đ becomes dj, every other letter one)."""
    return len(word) + word.count("đ")


def by_length(words):
    lengths = collections.Counter(len(w) for w in words)
    return ", ".join(f"{n}: {lengths[n]}" for n in sorted(lengths))


def main():
    parser = argparse.ArgumentParser(description="Regenerate the game's word list and draw pool from hunspell-sr.")
    parser.add_argument("dic", nargs="?", default=DEFAULT_DIC, help=f"the .dic file (default {DEFAULT_DIC})")
    parser.add_argument("-o", "--output", default=DEFAULT_OUTPUT, help="the word list to write (default data/words.txt)")
    parser.add_argument("--draw-output", default=DEFAULT_DRAW_OUTPUT,
                        help="the draw pool to write (default data/drawable.txt)")
    parser.add_argument("--attested", default=DEFAULT_ATTESTED,
                        help="the words seen in text (default data/attested.txt, made by tools/extract-attested.sh)")
    parser.add_argument("--builder", default=DEFAULT_BUILDER, help="kodrevina-builder (default build/kodrevina-builder)")
    parser.add_argument("--check", action="store_true", help="only compare with the outputs; exit 1 if one differs")
    args = parser.parse_args()

    aff = args.dic[:-4] + ".aff" if args.dic.endswith(".dic") else args.dic + ".aff"
    try:
        suffixes = read_affixes(aff)
        entries = read_entries(args.dic)
    except (OSError, UnicodeDecodeError, ValueError) as error:
        print(f"make-wordlist: cannot read the dictionary: {error}", file=sys.stderr)
        return 1
    try:
        seen = read_attested(args.attested)
    except (OSError, UnicodeDecodeError) as error:
        print(f"make-wordlist: cannot read the words seen in text: {error}", file=sys.stderr)
        return 1
    expansion = expand(entries, suffixes)
    words, derived = set(expansion.words), expansion.derived
    print(f"{len(entries)} entries read from {args.dic}, {len(words)} distinct words of them kept")
    print(f"{len(seen)} words seen in text read from {args.attested}")

    try:
        analyses = analyse(args.dic, sorted(set(derived) | WORDS_OUTSIDE_ENTRIES))
        seen_analyses = analyse(args.dic, sorted(seen))
    except (OSError, subprocess.CalledProcessError) as error:
        print(f"make-wordlist: cannot run hunspell: {error}", file=sys.stderr)
        return 1
    refused = [(form, how) for form, hows in derived.items() for how in hows
               if not any(confirmed(a, *how) for a in analyses.get(form, []))]
    refused += [(word, None) for word in WORDS_OUTSIDE_ENTRIES if word not in analyses]
    if refused:
        for form, how in sorted(refused, key=str)[:20]:
            print(f"make-wordlist: hunspell does not derive {form} from {how}", file=sys.stderr)
        return 1
    unseen = {form for form in derived if form not in expansion.sure and form not in seen}
    added = (set(derived) - unseen | WORDS_OUTSIDE_ENTRIES) - words
    words |= added
    print(f"  added, base forms made by the affix classes and confirmed by hunspell: {len(added)}")
    print(f"    of them the adjectives of places: {len(added & expansion.place_adjectives)}")
    print(f"  not added, made by the affix classes but never seen in text: {len(unseen - words)}")

    # The twin may be a form left out above as never seen in text (istovetan, beside
    # istovjetan): it is still hunspell-sr's ekavian spelling.
    spellings = words | set(derived)
    ijekavian = {w for w in words
                 if ekavian_twins(w, spellings, w in expansion.comparatives) or IJEKAVIAN_START.match(w)}
    words -= ijekavian
    print(f"  left out, ijekavian beside its ekavian twin: {len(ijekavian)}")
    for reason, count in sorted(expansion.left_out.items()):
        print(f"  left out, {reason}: {count}")

    names = {w.lower() for w, _ in entries if w[:1].isupper() and w[1:] == w[1:].lower()}
    entry_flags = collections.defaultdict(set)
    for word, flags in entries:
        entry_flags[word].update(flags)
    pool, chosen = drawable(expansion, words, seen, forms_seen(seen_analyses), names, entry_flags, folded_length)
    try:
        folded = fold(args.builder, sorted(words))
        folded_pool = sorted(set(fold(args.builder, sorted(pool))) & set(folded))
    except (OSError, RuntimeError, UnicodeDecodeError) as error:
        print(f"make-wordlist: cannot fold the words: {error}", file=sys.stderr)
        return 1
    print(f"  folded by {args.builder}: {len(words) - len(folded)} fewer (other characters, or one spelling once folded)")
    lengths = collections.Counter(len(w) for w in folded)
    print(f"{len(folded)} words, {sum(lengths[n] for n in range(2, 13))} of them 2 to 12 letters long, "
          f"{sum(lengths[n] for n in range(8, 13))} of them 8 to 12")
    print("  by length: " + by_length(folded))
    pool_lengths = [w for w in folded_pool if 8 <= len(w) <= 12]
    print(f"{len(folded_pool)} words in the draw pool, {len(pool_lengths)} of them 8 to 12 letters long")
    print("  by length: " + by_length(folded_pool))
    print("  forms seen at least: " + ", ".join(f"{n} letters {k}" for n, k in chosen.items()))

    # How much of what text shows the list accepts, by kind (before folding).
    kinds = {
        "entries of hunspell-sr": {w for w in expansion.words if w in seen},
        "adjectives of places and peoples (a form seen)": places_seen(expansion, suffixes, seen_analyses),
        "other forms the affix rules make": {f for f in derived if f in seen and f not in expansion.place_adjectives},
    }
    for kind, found in kinds.items():
        accepted = len(found & words)
        print(f"  seen in text, {kind}: {len(found)}, accepted {accepted} ({100 * accepted / max(1, len(found)):.1f} %)")

    source = os.path.basename(args.dic)
    ok = write_or_check(args.output, (HEADER.format(source=source) + "".join(w + "\n" for w in folded)).encode("utf-8"),
                        args.check)
    ok &= write_or_check(args.draw_output,
                         (DRAW_HEADER.format(source=source)
                          + "".join(w + "\n" for w in folded_pool)).encode("utf-8"), args.check)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
