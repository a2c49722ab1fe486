#!/usr/bin/env python3
"""Regenerate the game's word lists from Debian's Serbian hunspell dictionary.

Usage: tools/make-wordlist.py [DIC] [-o OUTPUT] [--draw-output DRAW] [--shown-output SHOWN]
                              [--forms-output FORMS] [--attested SEEN] [--builder BUILDER] [--check]

DIC defaults to /usr/share/hunspell/sr_Latn_RS.dic (package hunspell-sr; its
.aff file is read from beside it), OUTPUT to data/words.txt (the answers), DRAW
to data/drawable.txt (the words the computer draws), SHOWN to data/shown.txt (the
words that may be shown, spelt with diacritics) and FORMS to data/forms.txt (the
forms and names text shows, each with its base form), beside this script's
directory. SEEN, data/attested.txt by default, holds the words seen in text
(tools/extract-attested.sh makes it from tesseract-ocr-srp-latn). BUILDER,
build/kodrevina-builder by default, folds the words (its --fold). With --check
nothing is written: the exit status is 1 when an output differs from what would
be written. Needs the programs hunspell and the builder.

What goes into the list: every base form a dictionary of the language lists for
a common word — nouns in the nominative singular (or the plural, for a noun that
has no singular), verbs in the infinitive, adjectives in the masculine
nominative singular (the indefinite and the definite form: dobar and dobri,
velik and veliki), adverbs (brzo, and in each degree: brže, najbrže), the words
that do not inflect and the personal pronouns in the nominative. Every other
form stays out, and so do the names of places and people.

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
 6. Every form rules 2, 3, 5 and 8 add is confirmed by hunspell's own analysis
    (hunspell -m): hunspell must derive it from its entry by that class (and
    that prefix). A form it does not derive so stops the script. Of them, the
    masculine definite of an entry's own adjective (veliki) and the adjectives
    of places are kept as they are; the masculine indefinite (temeljan) when
    text shows it or any form of its entry (temeljni, temeljnog: the entry is a
    common word); every other form only when seen in text (in SEEN, in small
    letters or all in capitals). A participle's neuter (napisano, uvelo) is no
    adverb and stays out even so, but for PARTICIPLE_ADVERBS (otvoreno); a
    participle is an adjective entry that is a verb entry's participle by its
    ending (PARTICIPLE_STEMS: napisan of napisati, vraćen of vratiti). A form
    spelt like a name (bojan, beside Bojan) stays out unless its adjective has
    a comparative (miran, mirniji) or is in ADJECTIVES_SPELT_AS_NAMES.
 7. The words in WORDS_OUTSIDE_ENTRIES are added: common adverbs, prepositions,
    pronouns and plural nouns that hunspell-sr holds only as a form of an
    unrelated entry (kako as a case of kaka, tokom of tok, novine of novina) or
    of an adjective without an indefinite form (malo, mnogo, vrlo), and
    COMMON_NOUNS_SPELT_AS_NAMES (ljubica, held only as Ljubica); hunspell must
    accept each. The cases of the personal pronouns (PRONOUN_CASES: mene, nje,
    ga) are left out.
 8. Left out: words with a capital letter (names), the abbreviations in
    ABBREVIATIONS, Roman numerals (ROMAN_NUMERAL, except NOT_NUMERALS), the
    two-letter entries in NOT_WORDS, and the names of places that hunspell-sr
    also holds in small letters only to make their adjective: a word all of
    whose entries have only classes that decline an adjective in -ski, -čki,
    -ćki, -ški or -cki of another word (sombor/1061 -> somborski, srbija/1206
    -> srpski, srbijanski). Those adjectives, the adjectives of places and
    peoples, are added in the masculine. hunspell-sr also writes many other
    names in small letters beside their capital (boston/7 beside Boston/7,
    dragana beside Dragana): such a word is left out when it makes a place's
    adjective and text never shows it in small letters (but for
    COMMON_NOUNS_NAMING_PLACES: breza), when it is a land named by an
    adjective's feminine (nemačka), or when it is in NAMES_IN_SMALL_LETTERS;
    its place's adjective (bostonski, leskovački) is added.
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
    hunspell-sr (rule 1, no form the rules make) seen in text and common, no
    participle, nothing unfit (UNFIT_ROOTS) and none of NOT_DRAWN; see
    MIN_DRAWABLE for the rule.
12. The words that may be shown (--shown-output): the words of the list of 2 to 12
    letters once folded that text shows, and those of rule 7, less every word made
    on UNFIT_ROOTS; of spellings that fold alike, the one with the most forms seen.
    The forms (--forms-output): every word of SEEN, in either letter case, of 2 to
    12 letters once folded, that is no word of the list, with the base form
    hunspell derives it from (a word of the list), or - when that is a name; none
    for a form of an unfit word.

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
DEFAULT_SHOWN_OUTPUT = os.path.normpath(os.path.join(HERE, os.pardir, "data", "shown.txt"))
DEFAULT_FORMS_OUTPUT = os.path.normpath(os.path.join(HERE, os.pardir, "data", "forms.txt"))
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
# looking up the common adverbs and conjunctions that the rules above miss. Also the
# adverbs and prepositions that are a noun's or a number's case (tokom of tok, srećom
# of sreća, jednom of jedan, prilikom, krajem), the nouns that have only a plural
# (novine, pare; hunspell-sr holds them as the plural of novina, para) and one, the
# personal pronoun's feminine plural, which it holds as a form of onaj.
WORDS_OUTSIDE_ENTRIES = frozenset("""
    kako sada teško mnogo malo premalo vrlo levo toliko koliko ovoliko onoliko nekoliko jedino ona nešto
    to ovo te se pola zimi prvo drugo duplo do ili
    tokom jednom srećom većinom redom silom mahom delom prilikom krajem početkom sredinom
    novine pare one
""".split())

# Common nouns that hunspell-sr holds only as a name, with a capital letter (Ljubica):
# ljubica, the violet. Each is looked up with its capital.
COMMON_NOUNS_SPELT_AS_NAMES = frozenset({"ljubica"})

# The cases of the personal pronouns, which hunspell-sr holds as entries of their own
# (mene, nje, njih, sebe) or as words without affixes (ga, mu, ih), each with its
# nominative, the one form of a personal pronoun that is an answer. sebe has none.
# Not here: te and se (a conjunction and the reflexive particle), joj (an interjection),
# nas and vas (naš and vaš once folded), je (a form of biti, and not a pronoun only).
PRONOUN_CASES = {
    "mene": "ja", "meni": "ja", "me": "ja", "mnom": "ja", "mnome": "ja",
    "tebe": "ti", "tebi": "ti", "tobom": "ti",
    "njega": "on", "njemu": "on", "ga": "on", "mu": "on", "njim": "on", "njime": "on",
    "nje": "ona", "njoj": "ona", "ju": "ona", "nju": "ona", "njom": "ona", "njome": "ona",
    "nama": "mi", "vama": "vi",
    "njih": "oni", "njima": "oni", "ih": "oni", "im": "oni",
    "sebe": None, "sebi": None, "sobom": None,
}

# The neuters of passive and active participles that are adverbs too (otvoreno reći,
# iskreno, lagano, ubrzano): the neuter of a participle is no adverb (napisano, zakazano,
# uvelo), and no affix class tells these apart. Found by going through the participles'
# neuters that text shows.
PARTICIPLE_ADVERBS = frozenset("""
    angažovano argumentovano automatizovano blaženo ciljano civilizovano dobrano dokumentovano ishitreno
    iskreno izgubljeno izraženo izveštačeno kiselo kombinovano komplikovano kontinuirano kontrolisano lagano
    ledeno leno milo naglašeno napušteno nasmejano određeno odvojeno ograničeno opravdano opušteno
    organizovano osnovano otežano otuđeno otvoreno očekivano papreno podrazumevano pojačano pojednostavljeno
    pokvareno polagano postojano posvećeno pouzdano povezano pošteno prefinjeno preterano prigušeno
    prikriveno primereno rezervisano skraćeno skriveno skrušeno složeno smelo smireno smisleno sneno
    sređeno sunčano ubrzano udaljeno udruženo ujednačeno umereno uobičajeno uopšteno uplašeno uprošćeno
    usamljeno usmereno usporeno uzdržano učestalo užurbano valjano vaspitano vezano zainteresovano
    zamišljeno zasluženo zastarelo zatvoreno začuđeno zbunjeno zrelo zabrinuto napeto obrnuto prokleto uvrnuto
""".split())

# The verbs a participle may come from (napisan of napisati, vraćen of vratiti, pravljen
# of praviti, uzet of uzeti, uveo of uvenuti and uvesti): a participle's ending, what it
# becomes in the infinitive. The sounds that change before -en go back (ć t, đ d, šć st,
# lj after a labial to nothing: najavljen, najaviti).
PARTICIPLE_STEMS = (
    ("an", ("ati",)), ("ven", ("ti",)), ("jen", ("ti",)), ("nut", ("nuti",)), ("ut", ("uti",)), ("et", ("eti",)),
    ("esen", ("eti",)), ("ezen", ("esti",)), ("eden", ("esti",)), ("eten", ("esti",)),
    ("đen", ("ći", "diti", "deti")), ("ćen", ("titi", "teti", "ćiti")), ("šćen", ("stiti",)), ("šten", ("stiti",)), ("šen", ("siti", "šiti", "seti")), ("žen", ("ziti", "žiti", "ći")),
    ("čen", ("ći", "citi", "čiti", "kiti")), ("ljen", ("iti", "liti", "leti")), ("njen", ("niti", "neti")),
    ("šnjen", ("sniti",)), ("žnjen", ("zniti",)), ("en", ("iti", "eti", "sti", "ati")),
    ("ao", ("ati", "sti", "ći")), ("eo", ("eti", "sti", "esti")), ("io", ("iti", "eti")), ("uo", ("uti",)),
    ("ro", ("reti",)),
)

# Common nouns that are also names of places, spelt in small letters besides, that text
# does not show in small letters (rule 8 would take them for the place): found by going
# through those words.
COMMON_NOUNS_NAMING_PLACES = frozenset("""
    balčak bezdan brekinja breza brlog brodica brusnik butan cer crkvica drvodelja dren dubrava dukat
    gajtan gaza glog grab grnčar grnčara gušterica juta kajman kare kastrat katun knjeginja konjic korona
    kovilje kozica krajišnik kravica krvavica krčmar kupusina lahor lozica livadica lučica međa mogila
    mramor mrtvica okolica opatija otava padež palikuća perunika planinica pločnik pobrđe podgrađe
    poljana porto potočić potporanj pralja rakita raklja razboj remeta rosica selište senokos seoce
    skupljen slatina tane tekija tekućica tobolac tuđin ušće vata visibaba voćnjak vragolija vrapče
    vratarnica vrbica vrućica zaglavak zborište zlatar zvonce čalma čar čatrnja čivava čokot šatra šeher
    šljivar šljivovica ždrelo žeravica žur jarak jasika kamenica lukovica skela stup toplica šumarak majur
    kari labrador piroman medijana krupa župa majdan živica ražanj preobraženje kipar katar jelica zlot
    plandište trgovište ćuprija čarlston prolom šajkaš
""".split())

# Adjectives spelt like a name whose masculine text shows (zlatan, radan): rule 6 takes a
# masculine spelt like a name for the name (bojan, beside Bojan) unless its adjective has a
# comparative.
ADJECTIVES_SPELT_AS_NAMES = frozenset({"zlatan", "radan"})

# Names that hunspell-sr also holds in small letters, seen so in text (web text writes
# names in small letters too), that are no common noun of the language: countries named
# by an adjective, places, people, firms and brands. Found by going through the
# small-letter entries spelt like a name that text shows in small letters (rule 8).
NAMES_IN_SMALL_LETTERS = frozenset("""
    audi autokomanda avramovski babović bentli bećir bogoljub bogumil boing borić bugarska caja
    cerić cesna cile dafina dalj danska delić deša dikica dobrica doca dragan dragana dudić dule
    duždević erbas fejsbuk ferari fijat fića folksvagen fortran francuska gazdić gaćeša gerber
    grabić grčka gugl hamer harli hercegovina hiparh hjundai honda hrvatska iljušin irska jabukovo
    jaga ješa kajzer karan kerić knežević kokan kolenović koštunica krajsler krcko krivošija
    kupinovo lazarica leskovac lika loznica marlboro martin masters mazda mađarska maša mašan
    mengele mercedes meseršmit mesina micubiši milkan miomir mlađen motorola mrkonja mrša nato naum
    nemačka nes nokia obama oktavija pajero pampers paok pepsi peško pežo platiša polaris poljska
    porše predrag radiša račić reno resen roleks samsung sans sara sezan simens sisoje sitroen skajp
    slađan soni spitfajer srećko stenvej stoimen stojadin stojko stričević suzuki svetlan tanatos
    terazije tojota tomos tošiba turska veljković veselko vikimedija vikipedija vikirečnik vord
    vrančić vračar vršac vučina zekonja zenga zorica ćurčić češka čova đana đoka šanel šaponja šepa
    šerbedžija ševrolet švedska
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

# Words unfit to show, by the roots they are made from: hunspell-sr marks no word as vulgar
# or offensive. Vulgar: jeb-, pizd-, pičk-, kurv-, kurac, kurc-, kurč-, govn-, sranj-, srat-,
# drk-, drolj-, guzic-, čmar-, porn- at a word's start (pornografija, not otporan);
# slurs: peder-, šiptar-, cigan-, retard-, crnčug-. A word made on one is never drawn nor
# shown; it stays an answer, since the player's own word is judged as the dictionary has it.
UNFIT_ROOTS = ("jeb", "pizd", "pičk", "kurv", "kurac", "kurc", "kurč", "govn", "sranj", "srat", "drk", "drolj",
               "guzic", "čmar", "^porn", "peder", "šiptar", "cigan", "retard", "crnčug")
UNFIT = re.compile("|".join(UNFIT_ROOTS))

# Entries that pass the draw's rule and are no word a player should meet as the computer's:
# prestavljati (a misspelling of predstavljati), korištenje and tužiteljstvo (Croatian:
# korišćenje, tužilaštvo).
NOT_DRAWN = frozenset({"prestavljati", "korištenje", "tužiteljstvo"})

DRAW_HEADER = """\
# Kodrevina draw pool: the words of data/words.txt the computer draws, the common ones
# of {source} (Debian package hunspell-sr) of 8 to 12 letters: entries seen in text
# with most of their forms (data/attested.txt, from Debian package tesseract-ocr-srp-latn),
# no names, no participles, nothing offensive, ekavian. Licence: see data/LICENSE and
# data/README.md. Made by tools/make-wordlist.py; regenerate rather than edit.
"""

SHOWN_HEADER = """\
# Kodrevina's words that may be shown: the words of data/words.txt that text shows
# (data/attested.txt, from Debian package tesseract-ocr-srp-latn) or that are added by name,
# in their spelling of {source} (Debian package hunspell-sr), nothing vulgar or offensive.
# Licence: see data/LICENSE and data/README.md.
# Made by tools/make-wordlist.py; regenerate rather than edit.
"""

FORMS_HEADER = """\
# Kodrevina's forms: the inflected forms and names that text shows (data/attested.txt),
# each with the base form of data/words.txt it is a form of, or - for a name, as
# {source} (Debian package hunspell-sr) analyses them. Licence: see data/LICENSE and
# data/README.md. Made by tools/make-wordlist.py; regenerate rather than edit.
"""

HEADER = """\
# Kodrevina word list: the base forms in small letters of {source}
# (Debian package hunspell-sr, the LibreOffice project's Serbian dictionary),
# nouns, verbs, adjectives (also of places and peoples), adverbs and the words that
# do not inflect, ekavian, without names, abbreviations and Roman numerals, the forms
# the affix rules make only when seen in text (data/attested.txt) or a common
# adjective's masculine, folded to a-z.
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


# The kinds of form rules 2 and 3 add.
DEFINITE, INDEFINITE, NEUTER, COMPARATIVE = "definite", "indefinite", "neuter", "comparative"


def base_form_rules(rules, comparative):
    """The rules of a suffix class that make base forms other than the entry (rules 2 and 3),
    each with the kind of form it makes."""
    declension = adjective_stem(rules)
    if declension is None:
        return []
    p, hard = declension
    neuter = p + ("o" if hard else "e")
    if comparative:
        return [(r, COMPARATIVE) for r in rules if r.add == neuter]
    if not any(r.strip == r.add for r in rules):
        return []
    kinds = {p + "i": DEFINITE}
    indefinite = [r.add for r in rules if not (r.add.startswith(p) and r.add[len(p):] in ADJECTIVE_ENDINGS)]
    if len(indefinite) == 1:
        kinds[indefinite[0]] = INDEFINITE
        kinds[neuter] = NEUTER
    return [(r, kinds[r.add]) for r in rules if r.add in kinds]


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
        self.kinds = collections.defaultdict(set)     # form -> {(kind, entry, negated)}
        self.masculine = {}          # an adjective's neuter -> its masculine indefinite
        self.places = set()          # entries kept only to make a place's adjective
        self.place_adjectives = set()
        self.name_adjectives = collections.defaultdict(set)   # a name's small-letter copy -> its adjectives
        self.adjective_classes = set()   # the classes that decline their entry's adjective
        self.place_classes = set()       # those that make a place's adjective (Sombor -> somborski)
        self.left_out = collections.Counter()


def place_adjective_rules(rules, comparative):
    """The rules making the masculine of the adjectives a class makes of another word (a
    place's: Srbija -> srpski, srbijanski), or [] when the class declines its own entry."""
    if comparative or any(r.strip == r.add for r in rules):
        return []
    masculines = {p + "i" for p, _ in adjective_stems(rules)}
    return [r for r in rules if r.add in masculines]


def find_places(result, entries, place_rules):
    """Rule 8's places: a small-letter word all of whose entries only make a place's adjective
    is the place's name (sombor/1061 beside Sombor/2; srbija/1206, whose adjective is srpski);
    and the adjectives of a word spelt like a name besides, in case it is one."""
    flags_of = collections.defaultdict(set)
    for word, flags in entries:
        flags_of[word].update(f for f in flags if f not in PREFIXES)
    for word, flags in flags_of.items():
        if not flags or not is_raw_word(word):
            continue
        made = [(flag, [r.apply(word) for r in place_rules.get(flag, [])]) for flag in flags]
        if all(forms and None not in forms and all(PLACE_ADJECTIVE.search(f) for f in forms) for _, forms in made):
            result.places.add(word)
            add_place_adjectives(result, word, made, True)
        elif word.capitalize() in flags_of:
            # Perhaps a place's name beside a common word (boston/7, boston/1057): its adjective
            # (bostonski) is added if the word is taken for the place (name_copies).
            made = [(f, forms) for f, forms in made if f in result.place_classes and forms and None not in forms]
            add_place_adjectives(result, word, made, False)


def add_place_adjectives(result, word, made, place):
    """The adjectives (flag, forms) a place makes, or a word spelt like a name in case it is one."""
    for flag, forms in made:
        for form in forms:
            result.derived[form].add((word, flag, None))
            if place:
                result.sure.add(form)
                result.place_adjectives.add(form)
            else:
                result.name_adjectives[word].add(form)


def expand(entries, suffixes):
    comparatives = {flag for _, flags in entries if SUPERLATIVE_PREFIX in flags for flag in flags}
    chosen = {flag: base_form_rules(rules, flag in comparatives) for flag, rules in suffixes.items()}
    place_rules = {flag: place_adjective_rules(rules, flag in comparatives) for flag, rules in suffixes.items()}
    result = Expansion()
    result.adjective_classes = {flag for flag, rules in chosen.items() if rules and flag not in comparatives}
    result.place_classes = {flag for flag, rules in place_rules.items()
                            if rules and all(PLACE_ADJECTIVE.search(r.add) for r in rules)}

    find_places(result, entries, place_rules)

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
        add_base_forms(result, word, flags, chosen, comparatives)
    return result


def add_base_forms(result, word, flags, chosen, comparatives):
    """Rules 2, 3 and 5 for one entry: the forms its classes and prefixes make."""
    negation = PREFIXES[NEGATION_PREFIX]
    if NEGATION_PREFIX in flags:
        result.derived[negation + word].add((word, None, NEGATION_PREFIX))
    for flag in flags:
        comparative = flag in comparatives
        prefix = SUPERLATIVE_PREFIX if comparative else NEGATION_PREFIX
        made = [(rule.apply(word), kind) for rule, kind in chosen.get(flag, ())]
        masculine = next((form for form, kind in made if kind == INDEFINITE), word)
        for form, kind in made:
            if form is None or form == word:
                continue
            result.derived[form].add((word, flag, None))
            result.kinds[form].add((kind, word, False))
            if kind == COMPARATIVE:
                result.comparatives.add(form)
            elif kind == DEFINITE:
                # The masculine definite of the entry's own adjective (velik -> veliki).
                result.sure.add(form)
            elif kind == NEUTER:
                result.masculine[form] = masculine
            if prefix in flags:
                result.derived[PREFIXES[prefix] + form].add((word, flag, prefix))
                result.kinds[PREFIXES[prefix] + form].add((kind, word, True))
                if comparative:
                    result.comparatives.add(PREFIXES[prefix] + form)
                elif kind == NEUTER:
                    result.masculine[PREFIXES[prefix] + form] = PREFIXES[prefix] + masculine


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


def participle_of(adjective, verbs):
    """Whether the masculine adjective is a verb's participle (napisan, vraćen, uveo)."""
    for ending, infinitives in PARTICIPLE_STEMS:
        if adjective.endswith(ending) and any(adjective[:-len(ending)] + i in verbs for i in infinitives):
            return True
    return False


class Knowledge:
    """What the rules ask of the entries and of text besides the expansion."""

    def __init__(self, entries, attested, seen, seen_forms):
        self.entry_flags = collections.defaultdict(set)
        for word, flags in entries:
            self.entry_flags[word].update(flags)
        self.verbs = {w for w in self.entry_flags if w.endswith(("ti", "ći"))}
        # Spelt with a capital first letter by some entry: a name (Ruža, Bojan, Boston).
        self.names = {w.lower() for w in self.entry_flags if w[:1].isupper() and w[1:] == w[1:].lower()}
        # Adjectives with a comparative (brz, mirni): qualitative, their forms no name's.
        self.qualitative = {w for w, flags in self.entry_flags.items() if SUPERLATIVE_PREFIX in flags}
        self.small_letters = {w for w in attested if w == w.lower()}
        self.seen = seen
        self.seen_forms = seen_forms

    def participle(self, adjective):
        return participle_of(adjective, self.verbs)


def keeps(form, origins, expansion, knowledge):
    """Whether a form rules 2, 3 and 5 make is kept (rule 6): seen in text, or an adjective's
    masculine of a common entry; no participle's neuter, no form spelt like a name."""
    if form in expansion.sure:
        return True
    seen = form in knowledge.seen
    for kind, entry, prefixed in origins:
        if form in knowledge.names and entry not in knowledge.qualitative and form not in ADJECTIVES_SPELT_AS_NAMES:
            continue
        if kind == NEUTER:
            # A participle is its entry's own masculine (napisan/747, uveo/764), no fleeting a.
            masculine = expansion.masculine[form]
            participle = masculine == PREFIXES[NEGATION_PREFIX] * prefixed + entry and knowledge.participle(masculine)
            if seen and (form in PARTICIPLE_ADVERBS or not participle):
                return True
        elif kind == INDEFINITE:
            if seen or (not prefixed and (entry in knowledge.seen or knowledge.seen_forms[entry] > 0)):
                return True
        elif seen:
            return True
    return seen and not expansion.kinds[form]    # ne- before an entry


def name_copies(expansion, words, knowledge):
    """The small-letter entries spelt like a name that are no common word (rule 8): those that
    make a place's adjective (boston, bostonski) and that text does not show in small letters,
    but for COMMON_NOUNS_NAMING_PLACES; the lands named by an adjective's feminine (nemačka,
    švajcarska); and NAMES_IN_SMALL_LETTERS."""
    def names_place(word):
        return any(f in expansion.place_classes for f in knowledge.entry_flags[word])

    def feminine_adjective(word):    # a land named by an adjective: švajcarska/1091, Švajcarska
        flags = knowledge.entry_flags[word] - set(PREFIXES)
        return word.endswith("ka") and bool(flags) and flags <= expansion.adjective_classes
    return {w for w in words if w in knowledge.names and w not in COMMON_NOUNS_NAMING_PLACES
            and ((w not in knowledge.small_letters and names_place(w)) or feminine_adjective(w)
                 or w in NAMES_IN_SMALL_LETTERS)}


def drawable(expansion, words, knowledge, letters):
    """The draw pool before folding (see MIN_DRAWABLE) and the K chosen for each length."""
    candidates = collections.defaultdict(list)
    for word in expansion.words & words:
        flags = knowledge.entry_flags[word]
        gerund = word.endswith("ći") and not flags
        adjective = any(f in expansion.adjective_classes for f in flags)
        if (word in knowledge.seen and word not in knowledge.names and not gerund and not UNFIT.search(word)
                and not (adjective and knowledge.participle(word)) and word not in NOT_DRAWN
                and not any(yat_reflexes(word, False))):
            candidates[letters(word)].append(word)
    pool, chosen = set(), {}
    for length in DRAW_LENGTHS:
        for k in range(MAX_FORMS_SEEN, 0, -1):
            common = [w for w in candidates[length] if knowledge.seen_forms[w] >= k]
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


# How the builder folds a word to the game's alphabet (kodrevina-builder --fold), to pair
# a spelling with its folded word; the lists themselves are folded by the builder.
FOLDING = str.maketrans({"č": "c", "ć": "c", "š": "s", "ž": "z", "đ": "dj"})
GAME_WORD = re.compile(r"[a-z]{2,12}")


def game_word(word):
    """The word folded to the game's alphabet, or None when it is no word of 2 to 12 letters."""
    result = word.translate(FOLDING)
    return result if GAME_WORD.fullmatch(result) else None


def shown_words(words, knowledge):
    """The spellings that may be shown, one for each word of the game: the words seen in text
    and those added by name, nothing unfit; of spellings that fold alike, the one with the most
    forms seen in text."""
    chosen = {}
    for word in sorted(words):
        key = game_word(word)
        if key is None or UNFIT.search(word):
            continue
        if word in knowledge.seen or word in WORDS_OUTSIDE_ENTRIES or word in COMMON_NOUNS_SPELT_AS_NAMES:
            if key not in chosen or knowledge.seen_forms[word] > knowledge.seen_forms[chosen[key]]:
                chosen[key] = word
    return chosen


def base_of(analysis, words, expansion, knowledge, indefinites, suffixes):
    """The base form a form is given in forms.txt by one of hunspell's analyses of it: its
    entry (an adjective's masculine indefinite, see below; with ne- when the analysis has
    the prefix), a place's adjective for a form of one, "-" for a name, None when the entry is
    no word of the list (an ijekavian one, an unfit one)."""
    fields = collections.defaultdict(list)
    for field in analysis:
        key, _, value = field.partition(":")
        fields[key].append(value)
    if not fields["st"]:
        return None
    entry = fields["st"][0]
    flags = set(fields["fl"])
    if entry in PRONOUN_CASES:
        return PRONOUN_CASES[entry]
    places = flags & expansion.place_classes
    if places:
        made = {r.apply(entry.lower()) for f in places for r in place_adjective_rules(suffixes[f], False)}
        adjectives = sorted(made & words)
        return adjectives[0] if adjectives else None
    if entry in words:
        # The masculine indefinite of a qualitative adjective or one text shows (srećan, for
        # srećni); a relational adjective's made-up one (izboran) would puzzle.
        indefinite = indefinites.get(entry)
        base = indefinite if indefinite and (entry in knowledge.qualitative or indefinite in knowledge.seen) else entry
        if NEGATION_PREFIX in flags:
            negated = [PREFIXES[NEGATION_PREFIX] + b for b in (base, entry)]
            base = next((b for b in negated if b in words), None)
        return None if base is None or UNFIT.search(base) else base
    if entry[:1].isupper() or entry in expansion.places or entry in knowledge.names:
        return "-"
    return None


def form_lines(attested, analyses, words, game_words, expansion, knowledge, suffixes):
    """forms.txt: each form seen in text that is no word of the game, with its base form
    (a common word before a name), one for each folded form; of the spellings of one folded
    form, those in small letters are asked first, and those with more of č ć š ž đ (web text
    often leaves them out: ocima for očima) before the others."""
    indefinites = {entry: form for form, origins in expansion.kinds.items() if form in words
                   for kind, entry, prefixed in origins if kind == INDEFINITE and not prefixed}
    best = {}
    for form in sorted(attested, key=lambda f: (f != f.lower(), -sum(c in "čćšžđ" for c in f.lower()), f)):
        lower = form.lower()
        key = game_word(lower)
        if key is None or key in game_words or UNFIT.search(lower) or (key in best and best[key][1] != "-"):
            continue
        if lower in PRONOUN_CASES:
            if PRONOUN_CASES[lower]:
                best[key] = (lower, PRONOUN_CASES[lower])
            continue
        bases = {base_of(a, words, expansion, knowledge, indefinites, suffixes) for a in analyses.get(form, [])}
        # A base the builder leaves out (bolji_, an entry with a trailing _) is none.
        common = sorted((b for b in bases if b and b != "-" and b.translate(FOLDING) in game_words),
                        key=lambda b: (-knowledge.seen_forms[b], b))
        base = common[0] if common else ("-" if "-" in bases else None)
        if base is not None and (key not in best or base != "-"):
            best[key] = (lower, base)
    return sorted(f"{form}\t{base}" for form, base in best.values())


def parse_arguments():
    parser = argparse.ArgumentParser(description="Regenerate the game's word lists from hunspell-sr.")
    parser.add_argument("dic", nargs="?", default=DEFAULT_DIC, help=f"the .dic file (default {DEFAULT_DIC})")
    parser.add_argument("-o", "--output", default=DEFAULT_OUTPUT, help="the word list to write (default data/words.txt)")
    parser.add_argument("--draw-output", default=DEFAULT_DRAW_OUTPUT,
                        help="the draw pool to write (default data/drawable.txt)")
    parser.add_argument("--shown-output", default=DEFAULT_SHOWN_OUTPUT,
                        help="the words that may be shown, to write (default data/shown.txt)")
    parser.add_argument("--forms-output", default=DEFAULT_FORMS_OUTPUT,
                        help="the forms and names, to write (default data/forms.txt)")
    parser.add_argument("--attested", default=DEFAULT_ATTESTED,
                        help="the words seen in text (default data/attested.txt, made by tools/extract-attested.sh)")
    parser.add_argument("--builder", default=DEFAULT_BUILDER, help="kodrevina-builder (default build/kodrevina-builder)")
    parser.add_argument("--check", action="store_true", help="only compare with the outputs; exit 1 if one differs")
    return parser.parse_args()


def read_sources(args):
    """The suffix classes, the entries and the words of attested.txt in their own letter case."""
    aff = args.dic[:-4] + ".aff" if args.dic.endswith(".dic") else args.dic + ".aff"
    try:
        suffixes = read_affixes(aff)
        entries = read_entries(args.dic)
    except (OSError, UnicodeDecodeError, ValueError) as error:
        raise SystemExit(f"make-wordlist: cannot read the dictionary: {error}") from error
    try:
        attested = [w for w in (line.strip() for line in read_lines(args.attested)) if w and not w.startswith("#")]
    except (OSError, UnicodeDecodeError) as error:
        raise SystemExit(f"make-wordlist: cannot read the words seen in text: {error}") from error
    return suffixes, entries, attested


def confirm_forms(args, expansion, seen, attested):
    """Rule 6's check: hunspell derives every added form as the rules say. Returns hunspell's
    analyses of the words seen in text (in small letters) and of attested.txt's words as
    they are written there."""
    added = WORDS_OUTSIDE_ENTRIES | {w.capitalize() for w in COMMON_NOUNS_SPELT_AS_NAMES}
    try:
        analyses = analyse(args.dic, sorted(set(expansion.derived) | added))
        seen_analyses = analyse(args.dic, sorted(seen))
        attested_analyses = analyse(args.dic, sorted(set(attested)))
    except (OSError, subprocess.CalledProcessError) as error:
        raise SystemExit(f"make-wordlist: cannot run hunspell: {error}") from error
    refused = [(form, how) for form, hows in expansion.derived.items() for how in hows
               if not any(confirmed(a, *how) for a in analyses.get(form, []))]
    refused += [(word, None) for word in added if word not in analyses]
    for form, how in sorted(refused, key=str)[:20]:
        print(f"make-wordlist: hunspell does not derive {form} from {how}", file=sys.stderr)
    if refused:
        raise SystemExit(1)
    return seen_analyses, attested_analyses


def choose_words(expansion, knowledge):
    """The words of the list before folding (rules 1 to 9), with the counts printed."""
    words, derived = set(expansion.words), expansion.derived
    copies = name_copies(expansion, words, knowledge)
    pronouns = words & set(PRONOUN_CASES)
    words -= copies | pronouns
    kept = {form for form, origins in ((f, expansion.kinds[f]) for f in derived)
            if keeps(form, origins, expansion, knowledge)}
    kept.update(form for word in copies for form in expansion.name_adjectives[word])
    added = (kept | WORDS_OUTSIDE_ENTRIES | COMMON_NOUNS_SPELT_AS_NAMES) - words - copies - set(PRONOUN_CASES)
    words |= added
    print(f"  left out, names that hunspell-sr also writes in small letters: {len(copies)}")
    print(f"  left out, cases of the personal pronouns: {len(pronouns)}")
    print(f"  added, base forms made by the affix classes and confirmed by hunspell: {len(added)}")
    print(f"    of them the adjectives of places: {len(added & expansion.place_adjectives)}")
    print(f"  not added, made by the affix classes but never seen in text nor a common adjective's: "
          f"{len(set(derived) - words)}")

    # The twin may be a form left out above as never seen in text (istovetan, beside
    # istovjetan): it is still hunspell-sr's ekavian spelling.
    spellings = words | set(derived) | copies
    ijekavian = {w for w in words
                 if ekavian_twins(w, spellings, w in expansion.comparatives) or IJEKAVIAN_START.match(w)}
    words -= ijekavian
    print(f"  left out, ijekavian beside its ekavian twin: {len(ijekavian)}")
    for reason, count in sorted(expansion.left_out.items()):
        print(f"  left out, {reason}: {count}")
    return words


def print_acceptance(expansion, suffixes, seen_analyses, words, seen):
    """How much of what text shows the list accepts, by kind (before folding)."""
    kinds = {
        "entries of hunspell-sr": {w for w in expansion.words if w in seen},
        "adjectives of places and peoples (a form seen)": places_seen(expansion, suffixes, seen_analyses),
        "other forms the affix rules make": {f for f in expansion.derived
                                             if f in seen and f not in expansion.place_adjectives},
    }
    for kind, found in kinds.items():
        accepted = len(found & words)
        print(f"  seen in text, {kind}: {len(found)}, accepted {accepted} ({100 * accepted / max(1, len(found)):.1f} %)")


def main():
    args = parse_arguments()
    suffixes, entries, attested = read_sources(args)
    seen = {w.lower() for w in attested if w == w.lower() or w == w.upper()}
    expansion = expand(entries, suffixes)
    print(f"{len(entries)} entries read from {args.dic}, {len(expansion.words)} distinct words of them kept")
    print(f"{len(seen)} words seen in text in small letters or capitals read from {args.attested}")
    seen_analyses, attested_analyses = confirm_forms(args, expansion, seen, attested)
    knowledge = Knowledge(entries, attested, seen, forms_seen(seen_analyses))
    words = choose_words(expansion, knowledge)

    pool, chosen = drawable(expansion, words, knowledge, folded_length)
    try:
        folded = fold(args.builder, sorted(words))
        folded_pool = sorted(set(fold(args.builder, sorted(pool))) & set(folded))
    except (OSError, RuntimeError, UnicodeDecodeError) as error:
        print(f"make-wordlist: cannot fold the words: {error}", file=sys.stderr)
        return 1
    game_words = set(folded)
    if {game_word(w) for w in words} - {None} != {w for w in game_words if 2 <= len(w) <= 12}:
        print("make-wordlist: the builder folds otherwise than FOLDING", file=sys.stderr)
        return 1
    print(f"  folded by {args.builder}: {len(words) - len(folded)} fewer (other characters, or one spelling once folded)")
    lengths = collections.Counter(len(w) for w in folded)
    print(f"{len(folded)} words, {sum(lengths[n] for n in range(2, 13))} of them 2 to 12 letters long, "
          f"{sum(lengths[n] for n in range(8, 13))} of them 8 to 12")
    print("  by length: " + by_length(folded))
    print(f"{len(folded_pool)} words in the draw pool")
    print("  by length: " + by_length(folded_pool))
    print("  forms seen at least: " + ", ".join(f"{n} letters {k}" for n, k in chosen.items()))
    print_acceptance(expansion, suffixes, seen_analyses, words, seen)

    shown = shown_words(words, knowledge)
    missing = set(folded_pool) - set(shown)
    for word in pool:
        shown.setdefault(game_word(word), word)     # a drawn word is shown in its own spelling
    print(f"{len(shown)} words that may be shown ({len(missing)} of the draw pool added)")
    print("  by length: " + by_length(shown))
    forms = form_lines(set(attested), attested_analyses, words, game_words, expansion, knowledge, suffixes)
    print(f"{len(forms)} forms and names that text shows, {sum(l.endswith('-') for l in forms)} of them names")

    source = os.path.basename(args.dic)
    outputs = [
        (args.output, HEADER.format(source=source), folded),
        (args.draw_output, DRAW_HEADER.format(source=source), folded_pool),
        (args.shown_output, SHOWN_HEADER.format(source=source), sorted(shown.values())),
        (args.forms_output, FORMS_HEADER.format(source=source), forms),
    ]
    ok = True
    for path, header, lines in outputs:
        ok &= write_or_check(path, (header + "".join(line + "\n" for line in lines)).encode("utf-8"), args.check)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
