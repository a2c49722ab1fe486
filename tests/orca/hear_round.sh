#!/usr/bin/env bash
# A whole round played by ear: the real Orca screen reader (through orca-hears, which runs it
# headless with speech played in real time) hears the game while a key script plays the
# round of 24.12.2026, then a second round left to time out. Checks what was heard:
# each of the twelve letters in full as it is fixed, Start turning into Stop once, the row
# and the time left on their keys, the verdict with the computer's word in full, the time
# left in seconds (never as percentages), and the focus on a control after each round (Tab
# never says "tab" alone).
#
# usage: hear_round.sh <kodrevina> <source folder>
# Exits 77 (skipped) where orca-hears or Orca cannot run here.
set -uo pipefail

program=$1
source=$2
here=$(cd "$(dirname "$0")" && pwd)

skip() { echo "SKIPPED: $*"; exit 77; }

hears=''
for candidate in "${ORCA_HEARS:-}" "$source/../shared/tools/orca-hears" /work/shared/tools/orca-hears; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then
        hears=$candidate
        break
    fi
done
[ -n "$hears" ] || skip "orca-hears not found (set ORCA_HEARS, or put it in ../shared/tools beside the source)"
if ! command -v orca >/dev/null && [ "$(id -u)" -ne 0 ]; then
    skip "Orca is not installed (the test packages of tools/setup.sh bring it)"
fi

heard=$(mktemp "${TMPDIR:-/tmp}/kodrevina-heard.XXXXXX")
trap 'rm -f "$heard"' EXIT
"$hears" --timeout 400 --keys "$here/round.keys" -- "$program" --daily --date 2026-12-24 >"$heard" 2>&1
status=$?
cat "$heard"
if [ "$status" -ne 0 ]; then
    grep -q "missing Debian packages\|could not install\|did not start\|greeting was never heard" "$heard" &&
        skip "orca-hears could not start Orca here (status $status)"
    echo "FAIL: orca-hears ended with status $status"
    exit 1
fi

python3 - "$heard" <<'PYTHON'
import re, sys

lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
failures = []

def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what)
    if not ok:
        failures.append(what)

# The transcript in sections by mark: (mark, [(kind, text)]), kind "say", "cut" or "key".
sections, current = [], ("start", [])
for line in lines:
    if line.startswith("== "):
        sections.append(current)
        current = (line[3:], [])
    elif m := re.match(r"t=[\d.]+\s+(.*)$", line):
        current[1].append(("say", m.group(1)))
    elif line.startswith("-- interrupted: "):
        current[1].append(("cut", line))
    elif line.startswith(">> "):
        current[1].append(("key", line[3:]))
sections.append(current)
part = {mark: events for mark, events in sections}
said = lambda mark: [text for kind, text in part.get(mark, []) if kind == "say"]
cuts = lambda mark: " ".join(text for kind, text in part.get(mark, []) if kind == "cut")
everything = [text for _, events in sections for kind, text in events if kind == "say"]

letters = [text[0] for text in said("reveal") if re.fullmatch(r"[A-Z]\.?", text)]
check(letters == list("ONAVENJMAUSZ"), f"the twelve letters heard in order: {' '.join(letters)}")
check(not re.search(r'"[A-Z]\.?"', cuts("reveal")), "no letter cut short or dropped")
check(said("reveal").count("Stop.") == 1 and said("second round").count("Stop.") == 1,
      "Start turning into Stop said once a round")

check("O N A V E N J M A U S Z." in said("row"), "the row heard on its key")
check(any(re.fullmatch(r"Još \d+ sekund[aei]\.", t) for t in said("time")), "the time left heard on its key")
check("V U Z." in said("free letters"), "the letters the answer leaves free heard")

verdict = [t for t in said("verdict") if t.startswith("Prihvaćeno, računar UMNO")]
check(len(verdict) == 1 and verdict[0].endswith(" poena."), f"the verdict heard: {verdict}")
check(not any(v in cuts("verdict") + cuts("best words") for v in verdict), "the verdict heard to its end")

best = said("best words")
check(best.count("Najduže reči.") == 1, "the best words heard once by name")
check(any(t.startswith("UMNO") for t in best), "the computer's word heard in the best words")
check("Najduže reči." in said("rules from the list") and said("rules from the list")[0] == "Pravila igre.",
      "the rules open from the list and give the focus back to it")

timing = said("time runs out")
for left in ("30", "10", "5"):
    check(f"Još {left} sekundi." in timing, f"{left} s left heard")
check(any(t.startswith("Vreme je isteklo, računar ") for t in timing), "the time-out heard with the computer's word")
check(not any("procen" in t for t in everything), "no time as percentages")

tabs = [i for i, t in enumerate(everything) if t == "tab"]
check(tabs and all(i + 1 < len(everything) and everything[i + 1].endswith("dugme.") for i in tabs),
      "each Tab after a round lands on a button")

sys.exit(1 if failures else 0)
PYTHON
