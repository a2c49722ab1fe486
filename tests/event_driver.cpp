/*
 * Plays a game from a stream of bytes and compares it after each event with rules worked out
 * independently here. step() turns bytes into one event, which reaches the game through act() for
 * a button, tick or verdict, or through offer() for an edit of the answer. Both take a snapshot,
 * clear heard_ and changes_, call the game and compare; gameChanged() fills those two fields
 * during the call. The first breach stays in failure_, and afterEvent() reports it or else
 * whatever checkState() finds in the resting state. The game's random draws come from the same
 * bytes as the events, so the same bytes and word set replay the same run.
 */
#include "event_driver.h"

#include <algorithm>
#include <sstream>

namespace testing {

using kodrevina::Change;
using kodrevina::Game;
using kodrevina::Message;
using kodrevina::Phase;
using kodrevina::slotCount;

namespace {

// The events, chosen by one byte each. The kinds up to kRevealAll read their bytes as the
// driver always has; the later ones came with the box modelled as a line edit.
enum Kind {
    // The order is part of the input format: step() takes a byte modulo kindCount, so moving or
    // adding a kind gives saved inputs another meaning. With twenty kinds, byte 45 means kind 5,
    // kTypedCode.
    kNewGame,
    kStartStop,
    kSpace,
    kFlicker,
    kClockTicks,
    kTypedCode,
    kLetter,
    kBackspace,
    kDelete,
    kMoveCursor,
    kSelectThenType,
    kEnter,
    kWholeText,
    kClearMessage,
    kTypeWord,
    kFullStop,
    kRevealAll,
    kPaste,
    kUndo,
    kRedo,
    kindCount
};

const char *kindName(int kind)
{
    // Indexed by Kind, so the names must stand in the enum's order; a name left out would leave a
    // null pointer at the end.
    static const char *const names[kindCount] = {
        "newGame", "startStop", "space", "flicker", "clockTicks", "typedCode", "letter", "backspace", "delete",
        "moveCursor", "selectThenType", "enter", "wholeText", "clearMessage", "typeWord", "fullStop", "revealAll",
        "paste", "undo", "redo"};
    return kind >= 0 && kind < kindCount ? names[kind] : "?";
}

const char *actionName(int action)
{
    // Follows the order of EventDriver::Action. The index is not checked, so a new action needs
    // its name here too.
    static const char *const names[] = {"newGame", "startStop", "flicker", "clockTick", "submitAnswer", "clearMessage"};
    return names[action];
}

// Raises a-z only and leaves other bytes alone, so the bytes of a multi-byte UTF-8 character pass
// through unchanged and layable() then refuses them.
std::string upper(std::string text)
{
    for (char &ch : text) {
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    }
    return text;
}

bool isCapital(char ch) { return ch >= 'A' && ch <= 'Z'; }

// The letters a flickering slot may show and a slot outside the computer's word may hold: the
// capitals without Q, W and X.
bool isFiller(char ch) { return isCapital(ch) && ch != 'Q' && ch != 'W' && ch != 'X'; }

// The phases in which edits and verdicts are expected to work. judged is among them, so an answer
// can be changed and submitted again after a verdict.
bool answerOpen(Phase phase) { return phase == Phase::answering || phase == Phase::judged; }

// Whether the letters of text can be laid on distinct slots holding them, each letter on
// the first slot still free, full stops on none; anything else never lies on a slot.
bool layable(std::string_view text, const kodrevina::SlotLetters &letters)
{
    // Marks the slots already taken, so a repeated letter needs as many slots as it has
    // occurrences.
    std::array<bool, slotCount> used{};
    for (const char ch : text) {
        if (ch == '.')
            continue;
        if (!isCapital(ch))
            return false;
        // Taking the first free slot is enough, since slots with the same letter are
        // interchangeable. With slots A, B, A the text AAB takes slot 0, skips it for the second A
        // and takes slot 2, then takes slot 1 for B.
        std::size_t slot = 0;
        while (slot < letters.size() && (used[slot] || letters[slot] != ch))
            ++slot;
        if (slot == letters.size())
            return false;
        used[slot] = true;
    }
    return true;
}

// A text as a failure message shows it: bytes outside the printable ASCII range as \xNN.
std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char ch : text) {
        // char may be signed; without the cast a byte such as 0xC5 could be negative, fail the
        // range test wrongly and index digits below its start.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7f) {
            out += ch;
        } else {
            static const char digits[] = "0123456789ABCDEF";
            out += "\\x";
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        }
    }
    return out + '"';
}

// A UTF-16 code unit as the window hands text to the game: UTF-8.
std::string utf8(std::uint16_t code)
{
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // The shift binds tighter than the bitwise or, so the top bits are moved down before the
        // lead byte's marker is added. 0x0161 gives C5 A1.
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // Units are encoded one at a time, so half of a surrogate pair also becomes three bytes:
        // 0xD83D gives ED A0 BD.
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

} // namespace

std::uint16_t EventBytes::next16()
{
    // The high byte is read in a statement of its own because the operands of | have no fixed
    // order of evaluation. Bytes 01 61 give 0x0161; a missing byte counts as 0.
    const std::uint16_t high = next();
    return static_cast<std::uint16_t>(high << 8 | next());
}

std::uint32_t EventBytes::next24()
{
    // Three bytes, highest first. The result stays below 2^24, which a float holds exactly, so
    // BytesRandom can scale it to a value below 1 without rounding up to 1.
    const std::uint32_t high = next16();
    return high << 8 | next();
}

// Each list is keyed by the length of its words. The words of 2 to 4 letters can serve only as
// answers, since checkState() refuses a computer's word of fewer than 8.
FakeWords makeWords(WordSet set)
{
    switch (set) {
    case WordSet::plain:
        return FakeWords({{2, {"NE", "DA"}},
                          {3, {"RED"}},
                          {8, {"SLOVARKA", "PROZORCE", "KLUPICAM"}},
                          {9, {"KODREVINA", "RACUNARKA"}},
                          {10, {"UCITELJICA", "PROGRAMERI"}},
                          {11, {"SLAGALICAMA", "PRAVOPISNOJ"}},
                          {12, {"PREDSTAVNIKA", "ZAVRSAVANJEM"}}});
    // Words such as AAAAAAAA put the same letter on many slots, which tries the counting of
    // repeated letters both here and in the game.
    case WordSet::repeats:
        return FakeWords({{2, {"AA", "AB"}},
                          {4, {"ANAN", "NANA"}},
                          {8, {"ANANASAN", "AAAAAAAA"}},
                          {9, {"ANANASANA"}},
                          {10, {"BABABABABA", "ANANASANAS"}},
                          {11, {"AAAAAAAAAAB"}},
                          {12, {"ANANASANANAS", "NNNNNNNNNNNN"}}});
    // Tells apart the stored spelling and its capitals: checkState() expects the capitals in the
    // computer's word box after a verdict but the stored spelling after a time-out.
    case WordSet::mixedCase:
        return FakeWords({{2, {"ne", "Da"}},
                          {8, {"slovarka", "ProZorCe"}},
                          {9, {"kodrevina"}},
                          {10, {"UciteljicA"}},
                          {11, {"slagalicama"}},
                          {12, {"predstavnika", "ZAVRSAVANJEm"}}});
    }
    // Reached only with a value that is none of the enumerators.
    return {};
}

// The checks go from the basic to the derived: the phase and the letters are confirmed before
// later rules lean on them. Only the first breach is returned, so the order also decides which
// message is seen.
std::string checkState(const Game &game)
{
    const Phase phase = game.phase();
    // The unsigned cast lets one comparison catch negative values too. It relies on timedOut being
    // the last enumerator.
    if (static_cast<unsigned>(phase) > static_cast<unsigned>(Phase::timedOut))
        return "the game is in no phase (" + std::to_string(static_cast<unsigned>(phase)) + ")";
    const kodrevina::SlotLetters &letters = game.letters();
    for (int i = 0; i < slotCount; ++i) {
        if (!isCapital(letters[static_cast<std::size_t>(i)]))
            return "slot " + std::to_string(i) + " holds " + quoted(std::string(1, letters[static_cast<std::size_t>(i)]));
    }
    const std::string &word = game.computerWord();
    if (word.size() < static_cast<std::size_t>(Game::minWordLength) || word.size() > static_cast<std::size_t>(slotCount))
        return "the computer's word " + quoted(word) + " is not 8 to 12 letters long";
    // Compared in capitals because the word may be stored in small letters, while the slots hold
    // capitals only.
    if (!layable(upper(word), letters))
        return "the slots do not hold the computer's word " + quoted(word);

    // What the slots show: the revealed ones from slot 0 their letters, the one being
    // revealed nothing or a filler letter, the rest nothing.
    const int revealed = game.revealed();
    if (revealed < 0 || revealed > slotCount)
        return "revealed " + std::to_string(revealed) + " is outside 0..12";
    // No slot is revealed while drawn, 0 to 11 while revealing, and all 12 in the later phases.
    if ((phase == Phase::drawn && revealed != 0) || (phase == Phase::revealing && revealed == slotCount)
        || (phase != Phase::drawn && phase != Phase::revealing && revealed != slotCount))
        return "revealed " + std::to_string(revealed) + " in phase " + std::to_string(static_cast<int>(phase));
    // Runs one past either end, because slotShows() must answer 0 for a slot that does not exist.
    for (int i = -1; i <= slotCount; ++i) {
        const char shows = game.slotShows(i);
        // With 3 slots revealed during the reveal, slots 0 to 2 must show their letters, slot 3
        // nothing or a filler letter, and slots 4 to 11 nothing.
        const bool ok = i < 0 || i == slotCount ? shows == 0
                        : i < revealed          ? shows == letters[static_cast<std::size_t>(i)]
                        : i == revealed && phase == Phase::revealing ? shows == 0 || isFiller(shows)
                                                                     : shows == 0;
        if (!ok)
            return "slot " + std::to_string(i) + " shows " + quoted(std::string(1, shows)) + " with " +
                   std::to_string(revealed) + " revealed";
    }

    // The answer lies on the slots: capitals on slots of their own, full stops, 15 at most.
    const std::string &answer = game.answer();
    if (answer.size() > static_cast<std::size_t>(Game::maxAnswerLength))
        return "the answer " + quoted(answer) + " is longer than 15";
    if (!layable(answer, letters))
        return "the answer " + quoted(answer) + " does not lie on the slots";
    if (!answer.empty() && (phase == Phase::drawn || phase == Phase::revealing))
        return "the answer " + quoted(answer) + " before the reveal is over";

    const int clock = game.clockTicks();
    const int bar = game.barTicks();
    // The clock stops short of answerTicks while the bar may reach it: the tick that would
    // complete the time puts the clock back to 0 and leaves the bar full.
    if (clock < 0 || clock >= Game::answerTicks)
        return "clockTicks " + std::to_string(clock);
    if (bar < 0 || bar > Game::answerTicks)
        return "barTicks " + std::to_string(bar);
    switch (phase) {
    case Phase::drawn:
    case Phase::revealing:
        if (clock != 0 || bar != 0)
            return "the clock (" + std::to_string(clock) + ") or the bar (" + std::to_string(bar) + ") runs before the answer";
        break;
    case Phase::answering:
        if (bar != clock)
            return "the bar (" + std::to_string(bar) + ") is not the clock (" + std::to_string(clock) + ") while answering";
        break;
    case Phase::timedOut:
        if (clock != 0 || bar != Game::answerTicks)
            return "after the time-out the clock is " + std::to_string(clock) + " and the bar " + std::to_string(bar);
        break;
    // A verdict empties the bar or leaves it as it was, depending on the answer's length, so only
    // the general ranges above apply here.
    case Phase::judged:
        break;
    }

    // Points come from verdicts alone: 10 a letter less at most 59 ticks, or none.
    const int points = game.points();
    // Points may be negative: a word of 2 letters with the bar at 59 scores 20 - 59 = -39, the
    // lower bound. The upper bound is 12 letters with an empty bar, 120. A refused answer's 0 lies
    // between them.
    if (phase == Phase::judged ? points < 2 * kodrevina::pointsPerLetter - (Game::answerTicks - 1)
                                     || points > slotCount * kodrevina::pointsPerLetter
                               : points != 0)
        return std::to_string(points) + " points in phase " + std::to_string(static_cast<int>(phase));

    const std::string &shown = game.shownComputerWord();
    const bool shownOk = phase == Phase::judged     ? shown == upper(word)
                         : phase == Phase::timedOut ? shown == word
                                                    : shown.empty();
    if (!shownOk)
        return "the computer's word box shows " + quoted(shown) + " in phase " + std::to_string(static_cast<int>(phase));
    // Relies on accepted being the last enumerator, as the phase check relies on timedOut.
    if (static_cast<unsigned>(game.message()) > static_cast<unsigned>(Message::accepted))
        return "no such message " + std::to_string(static_cast<unsigned>(game.message()));
    return {};
}

// game_ is given words_ and random_, which are declared before it and so already exist. The first
// draw waits for the body, because gameChanged() writes to box_, heard_ and changes_, which are
// declared after game_. The caller's bytes must outlive the driver.
EventDriver::EventDriver(EventBytes &bytes, WordSet set)
    : bytes_(bytes), words_(makeWords(set)), random_(bytes), game_(words_, random_, this)
{
    // The window draws a game as it opens; the events start from there.
    record({kNewGame, 0, 0, {}});
    // A rule broken by this draw stays in failure_ and comes out of the first step().
    act(Action::newGame);
}

void EventDriver::gameChanged(Change changes)
{
    // Counts the calls and gathers their flags, so checkAction() can both demand a single
    // notification and see everything that was named.
    ++heard_;
    changes_ |= changes;
    // The window puts the game's own answer into the box: the cursor goes to its end and
    // the box's undo history starts afresh.
    if (has(changes, Change::answer)) {
        box_.cursor = box_.anchor = static_cast<int>(game_.answer().size());
        box_.undo.clear();
        box_.redo.clear();
    }
}

// Copies the values rather than keeping references, so the state before a call can still be
// compared once the game has changed.
EventDriver::Snapshot EventDriver::snapshot() const
{
    Snapshot s;
    s.phase = game_.phase();
    s.letters = game_.letters();
    s.computerWord = game_.computerWord();
    s.revealed = game_.revealed();
    for (int i = 0; i < slotCount; ++i)
        s.shows[static_cast<std::size_t>(i)] = game_.slotShows(i);
    s.answer = game_.answer();
    s.clockTicks = game_.clockTicks();
    s.barTicks = game_.barTicks();
    s.points = game_.points();
    s.message = game_.message();
    s.shownComputerWord = game_.shownComputerWord();
    return s;
}

void EventDriver::fail(std::string what)
{
    // Later breaches may just follow from the first, so they do not replace it. Nothing clears
    // failure_, and a driver that has failed keeps reporting the same breach.
    if (failure_.empty())
        failure_ = std::move(what);
}

void EventDriver::act(Action action)
{
    // The snapshot, the lookup count and the cleared notification fields must all come before the
    // call, or the comparison would mix in what earlier calls did.
    const Snapshot before = snapshot();
    const int lookups = words_.lookups;
    heard_ = 0;
    changes_ = Change::none;
    switch (action) {
    case Action::newGame: game_.newGame(); break;
    case Action::startStop: game_.startStop(); break;
    case Action::flicker: game_.flicker(); break;
    case Action::clockTick: game_.clockTick(); break;
    case Action::submitAnswer: game_.submitAnswer(); break;
    case Action::clearMessage: game_.clearMessage(); break;
    }
    const bool lookedUp = words_.lookups != lookups;
    if (std::string broken = checkAction(action, before, lookedUp); !broken.empty())
        fail(std::string(actionName(static_cast<int>(action))) + ": " + broken);

    // Judged by the phase before the call: with the answer closed there is no verdict, and the
    // message would be left over from something earlier.
    if (action == Action::submitAnswer && answerOpen(before.phase))
        ++(game_.message() == Message::accepted ? stats_.accepted : stats_.rejected);
    if (action == Action::clockTick && before.phase != Phase::timedOut && game_.phase() == Phase::timedOut)
        ++stats_.timedOut;
}

std::string EventDriver::checkAction(Action action, const Snapshot &b, bool lookedUp)
{
    const Snapshot a = snapshot();
    // A call that changes several things must name them together in one notification.
    if (heard_ > 1)
        return "the observer was told " + std::to_string(heard_) + " times";

    // Whatever the player can see changed is named, so the window shows it.
    const struct {
        bool changed;
        Change flag;
        const char *what;
    } seen[] = {
        {a.phase != b.phase, Change::phase, "the phase"},
        {a.shows != b.shows, Change::shownLetters, "what the slots show"},
        {a.answer != b.answer, Change::answer, "the answer"},
        {a.barTicks != b.barTicks, Change::bar, "the bar"},
        {a.points != b.points, Change::points, "the points"},
        {a.message != b.message, Change::message, "the message"},
        {a.shownComputerWord != b.shownComputerWord, Change::computerWord, "the computer's word box"},
        {a.letters != b.letters || a.computerWord != b.computerWord, Change::newGame, "the drawn letters"},
    };
    // Works in one direction only: a change must be named, but a flag without a change is allowed,
    // as when the same message is shown again.
    for (const auto &item : seen) {
        if (item.changed && !has(changes_, item.flag))
            return std::string(item.what) + " changed unannounced";
    }
    // The clock has no row in the table above, so a notification of any kind is enough when it
    // moves.
    if (heard_ == 0 && a.clockTicks != b.clockTicks)
        return "the clock moved unannounced";
    if (a.points != b.points && action != Action::newGame && action != Action::submitAnswer)
        return "the points changed without a verdict";
    // Reading the dictionary at another time could tell the player something about a word before
    // it is submitted.
    if (lookedUp && action != Action::submitAnswer)
        return "a word was looked up outside a verdict";

    switch (action) {
    case Action::newGame: {
        if (!has(changes_, Change::newGame))
            return "a new game went unannounced";
        if (a.phase != Phase::drawn || !a.answer.empty() || a.points != 0 || a.barTicks != 0)
            return "the new game is not freshly drawn";
        // The message outlasts the draw, so the verdict on the last game can stay in view until it
        // is cleared.
        if (a.message != b.message)
            return "a new game changed the message";
        // The slots hold the word's letters and, beside them, filler letters only.
        std::string rest(a.letters.begin(), a.letters.end());
        // Strikes out one slot letter for each letter of the word, so a word with three As needs
        // three slots with A. SLOVARKA leaves 4 letters for the filler test; a word of 12 leaves
        // none, and the test passes on the empty rest.
        for (const char ch : upper(a.computerWord)) {
            const auto at = rest.find(ch);
            if (at == std::string::npos)
                return "the slots lack the word's " + std::string(1, ch);
            rest.erase(at, 1);
        }
        if (!std::all_of(rest.begin(), rest.end(), isFiller))
            return "the fillers " + quoted(rest) + " are not all filler letters";
        break;
    }
    case Action::startStop:
        // One press settles exactly one slot, the one at the old count, and it must now show its
        // own letter in place of the flicker.
        if (b.phase == Phase::revealing && (a.revealed != b.revealed + 1 || a.shows[static_cast<std::size_t>(b.revealed)]
                                                                                 != a.letters[static_cast<std::size_t>(b.revealed)]))
            return "Stop did not reveal slot " + std::to_string(b.revealed);
        if (b.phase != Phase::drawn && b.phase != Phase::revealing && heard_ != 0)
            return "Start/Stop acted after the reveal";
        break;
    case Action::flicker:
        if (b.phase != Phase::revealing && heard_ != 0)
            return "a flicker outside the reveal was heard";
        break;
    case Action::clockTick:
        if (b.phase != Phase::answering && heard_ != 0)
            return "a tick outside the answer was heard";
        // A tick that ends the answer is left out here, because the clock then returns to 0; the
        // next check covers it.
        if (b.phase == Phase::answering && a.phase == Phase::answering && a.clockTicks != b.clockTicks + 1)
            return "a tick moved the clock from " + std::to_string(b.clockTicks) + " to " + std::to_string(a.clockTicks);
        // With 60 ticks to answer in, the time may run out only on a tick that found the clock at
        // 59.
        if (a.phase == Phase::timedOut && b.phase == Phase::answering
            && (b.clockTicks != Game::answerTicks - 1 || a.message != Message::timeUp))
            return "the time ran out after " + std::to_string(b.clockTicks + 1) + " ticks";
        break;
    case Action::submitAnswer: {
        if (!answerOpen(b.phase)) {
            if (heard_ != 0)
                return "Enter was heard while the answer is closed";
            break;
        }
        // The verdict: a word of 2 to 12 letters is looked up and scores 10 a letter less
        // the bar; a text of 2 or more characters empties the bar; too short or too long a
        // text is no word without a lookup.
        const int length = static_cast<int>(b.answer.size());
        const bool lookable = length >= 2 && length <= slotCount;
        if (lookedUp != lookable)
            return lookable ? "the word " + quoted(b.answer) + " was not looked up"
                            : "the text " + quoted(b.answer) + " was looked up";
        if (a.phase != Phase::judged)
            return "the verdict left the game in phase " + std::to_string(static_cast<int>(a.phase));
        if (a.message == Message::accepted) {
            // Uses the bar before the call, since the verdict empties it. A word of 8 letters
            // accepted with the bar at 12 must score 80 - 12 = 68.
            if (!lookable || a.points != kodrevina::pointsPerLetter * length - b.barTicks)
                return quoted(b.answer) + " accepted for " + std::to_string(a.points) + " points with the bar at "
                       + std::to_string(b.barTicks);
        } else if (a.message != Message::noSuchWord || a.points != 0) {
            return quoted(b.answer) + " refused with " + std::to_string(a.points) + " points";
        }
        // An empty answer or a single character costs nothing: the bar stays where it was.
        if (a.barTicks != (length >= 2 ? 0 : b.barTicks))
            return "the verdict on " + quoted(b.answer) + " left the bar at " + std::to_string(a.barTicks) + " of "
                   + std::to_string(b.barTicks);
        // Required even when the message is the same as before, as after two refusals in a row;
        // the table of changes above would not notice that case.
        if (!has(changes_, Change::message))
            return "the verdict's message was not shown afresh";
        break;
    }
    case Action::clearMessage:
        if (a.message != Message::none)
            return "the message was not cleared";
        break;
    }
    return {};
}

void EventDriver::offer(std::string candidate, int cursorAfter, EditKind kind)
{
    // The validator makes small letters capitals and asks the game.
    candidate = upper(std::move(candidate));
    // candidate is the method's own copy, which undo and redo need: they pass the last entry of a
    // history that is popped further down.
    const Snapshot before = snapshot();
    heard_ = 0;
    changes_ = Change::none;

    // The expected answer is worked out from the phase, the length and the slots without asking
    // the game, so the two can disagree and show a mistake in either.
    const bool holds = game_.canHoldAnswer(candidate);
    const bool fits = answerOpen(before.phase) && candidate.size() <= static_cast<std::size_t>(Game::maxAnswerLength)
                      && layable(candidate, before.letters);
    if (holds != fits)
        return fail("the game " + std::string(holds ? "holds " : "cannot hold ") + quoted(candidate) + " on the slots "
                    + quoted(std::string(before.letters.begin(), before.letters.end())) + " in phase "
                    + std::to_string(static_cast<int>(before.phase)));
    // The window hands over only what the validator let in; text that slipped past is
    // refused all the same.
    const bool taken = game_.setAnswer(candidate);
    // Offering the text already held succeeds even where canHoldAnswer() says no, as with an empty
    // paste into the empty answer before the reveal.
    if (taken != (holds || candidate == before.answer))
        return fail("setAnswer(" + quoted(candidate) + ") returned " + (taken ? "true" : "false")
                    + " against canHoldAnswer");
    // An edit comes from the box, so the game must not announce it: gameChanged() would move the
    // cursor to the end and wipe the undo history while the player types.
    if (heard_ != 0)
        return fail("the edit to " + quoted(candidate) + " was handed back to the box");
    Snapshot after = snapshot();
    if (after.answer != (taken ? candidate : before.answer))
        return fail("the answer reads " + quoted(after.answer) + " after offering " + quoted(candidate));
    after.answer = before.answer;
    // Typing alone must not touch the phase, the slots, the clock, the bar, the points or the
    // messages.
    if (after.phase != before.phase || after.shows != before.shows || after.clockTicks != before.clockTicks
        || after.barTicks != before.barTicks || after.points != before.points || after.message != before.message
        || after.shownComputerWord != before.shownComputerWord)
        return fail("the edit to " + quoted(candidate) + " changed more than the answer");

    if (!taken) {
        ++stats_.editsRefused; // the box goes back to what it held, cursor and all
        return;
    }
    // An unchanged text adds no undo step and leaves the cursor and selection alone.
    if (candidate == before.answer)
        return;
    // The sizes are unsigned, so a shorter text is counted as 0 instead of wrapping round to a
    // huge number.
    stats_.lettersTaken += candidate.size() > before.answer.size() ? candidate.size() - before.answer.size() : 0;
    // Each step moves the replaced text to the opposite history. After typing N and then E, undo
    // holds the empty text and N; undoing offers N, pops it and leaves NE for redo. An ordinary
    // edit drops whatever could be redone.
    switch (kind) {
    case EditKind::ordinary:
        box_.undo.push_back(before.answer);
        box_.redo.clear();
        break;
    case EditKind::undo:
        box_.undo.pop_back();
        box_.redo.push_back(before.answer);
        break;
    case EditKind::redo:
        box_.redo.pop_back();
        box_.undo.push_back(before.answer);
        break;
    }
    // Cursor and anchor land together, so a taken edit ends the selection.
    box_.cursor = box_.anchor = std::clamp(cursorAfter, 0, static_cast<int>(candidate.size()));
}

// Replaces the selection, or inserts at the cursor when there is none; the selection may run
// either way. With NEDA, anchor 1 and cursor 3, typing R offers NRA and puts the cursor at 2.
// Positions count bytes, which is enough because the answer holds ASCII only.
void EventDriver::insert(const std::string &typed)
{
    const std::string &text = game_.answer();
    const int lo = std::min(box_.cursor, box_.anchor);
    const int hi = std::max(box_.cursor, box_.anchor);
    offer(text.substr(0, static_cast<std::size_t>(lo)) + typed + text.substr(static_cast<std::size_t>(hi)),
          lo + static_cast<int>(typed.size()));
}

void EventDriver::backspace()
{
    const std::string &text = game_.answer();
    int lo = std::min(box_.cursor, box_.anchor);
    int hi = std::max(box_.cursor, box_.anchor);
    // Without a selection the range grows one character to the left, and at the start of the text
    // nothing is offered at all. With a selection just that is removed.
    if (lo == hi) {
        if (lo == 0)
            return;
        --lo;
    }
    offer(text.substr(0, static_cast<std::size_t>(lo)) + text.substr(static_cast<std::size_t>(hi)), lo);
}

void EventDriver::deleteKey()
{
    const std::string &text = game_.answer();
    int lo = std::min(box_.cursor, box_.anchor);
    int hi = std::max(box_.cursor, box_.anchor);
    // Mirrors backspace(): the range grows to the right, and at the end of the text nothing is
    // offered. The cursor stays at lo either way.
    if (lo == hi) {
        if (hi == static_cast<int>(text.size()))
            return;
        ++hi;
    }
    offer(text.substr(0, static_cast<std::size_t>(lo)) + text.substr(static_cast<std::size_t>(hi)), lo);
}

// Clamps instead of refusing, so step() may pass positions outside the text. Leaving the anchor
// behind is what makes or stretches a selection.
void EventDriver::moveCursor(int position, bool extend)
{
    box_.cursor = std::clamp(position, 0, static_cast<int>(game_.answer().size()));
    if (!extend)
        box_.anchor = box_.cursor;
}

// Both ends are clamped to the current text, so a caller can select everything without knowing its
// length.
void EventDriver::select(int anchor, int cursor)
{
    const int length = static_cast<int>(game_.answer().size());
    box_.anchor = std::clamp(anchor, 0, length);
    box_.cursor = std::clamp(cursor, 0, length);
}

// Types one letter at a time, so each letter taken is an undo step of its own and a refused one is
// passed over. A length of 3 with SLOVARKA offers S, L and O in turn; the first replaces any
// selection.
void EventDriver::typeWordPrefix(int length)
{
    const std::string word = game_.computerWord();
    for (int i = 0; i < length && i < static_cast<int>(word.size()); ++i)
        insert(std::string(1, word[static_cast<std::size_t>(i)]));
}

void EventDriver::record(Event event)
{
    // recorded_ keeps counting past the ring's size, and the remainder picks the oldest entry to
    // overwrite.
    recent_[recorded_++ % recent_.size()] = std::move(event);
}

std::string EventDriver::recentEvents() const
{
    std::ostringstream out;
    // Goes from the oldest event kept to the newest: with 30 recorded and room for 24, it prints
    // numbers 6 to 29.
    for (std::size_t i = recorded_ > recent_.size() ? recorded_ - recent_.size() : 0; i < recorded_; ++i) {
        const Event &event = recent_[i % recent_.size()];
        out << "  " << kindName(event.kind) << '(' << event.a << ", " << event.b;
        if (!event.text.empty())
            out << ", " << quoted(event.text);
        out << ")\n";
    }
    return out.str();
}

std::string EventDriver::afterEvent()
{
    // A breach found during a call comes first, since it names the action or edit that caused it;
    // the resting state is checked only without one.
    if (!failure_.empty())
        return failure_;
    if (std::string broken = checkState(game_); !broken.empty())
        return broken;
    const int length = static_cast<int>(game_.answer().size());
    if (box_.cursor < 0 || box_.cursor > length || box_.anchor < 0 || box_.anchor > length)
        return "the box's cursor " + std::to_string(box_.cursor) + " or anchor " + std::to_string(box_.anchor)
               + " is outside the answer " + quoted(game_.answer());
    return {};
}

// Decodes, plays, records and checks one event. How many bytes it reads depends on the kind, so a
// changed byte early in an input can shift the meaning of those after it. The fields a, b and text
// are kept for the failure report.
std::string EventDriver::step()
{
    Event event;
    event.kind = bytes_.next() % kindCount;
    switch (event.kind) {
    case kNewGame:
        act(Action::newGame);
        break;
    case kStartStop:
        act(Action::startStop);
        break;
    case kSpace: {
        // Mostly Space, now and then another key, released with any of Shift, Ctrl and Alt
        // held: the window plays Start/Stop for a Space released with none held.
        const std::uint8_t keyByte = bytes_.next();
        // Three quarters of the byte values mean Space; the others stand for themselves as key
        // codes and do nothing here.
        event.a = keyByte < 0xC0 ? 32 : keyByte;
        event.b = bytes_.next() & 7;
        if (event.a == 32 && event.b == 0)
            act(Action::startStop);
        break;
    }
    case kFlicker:
        act(Action::flicker);
        break;
    case kClockTicks:
        // A burst, so the time-out is within reach.
        event.a = bytes_.next() % 64 + 1;
        // Stops at the first breach; more ticks would only move the game away from the state that
        // broke the rule.
        for (int i = 0; i < event.a && failure_.empty(); ++i)
            act(Action::clockTick);
        break;
    case kTypedCode: {
        // Any UTF-16 unit the keyboard or an input method could type.
        const std::uint16_t code = bytes_.next16();
        event.a = code;
        insert(utf8(code));
        break;
    }
    case kLetter: {
        const int pick = bytes_.next() % 52;
        // Picks 0 to 25 are capitals and 26 to 51 small letters: 30 gives e, which offer() makes
        // E.
        event.a = pick < 26 ? 'A' + pick : 'a' + pick - 26;
        insert(std::string(1, static_cast<char>(event.a)));
        break;
    }
    case kBackspace:
        backspace();
        break;
    case kDelete:
        deleteKey();
        break;
    case kMoveCursor: {
        // Home, End, arrows and clicks: a position, with Shift held or not.
        const std::uint8_t b = bytes_.next();
        // Gives -4 to 27, so positions before the start and after the longest answer are tried as
        // well.
        event.a = (b & 0x1F) - 4;
        event.b = (b & 0x20) != 0;
        moveCursor(event.a, event.b != 0);
        break;
    }
    case kSelectThenType: {
        // Gives -3 to 17, a little beyond either end of a 15-character answer. Anchor and cursor
        // are drawn separately, so selections run both ways or come out empty.
        event.a = bytes_.next() % 21 - 3;
        event.b = bytes_.next() % 21 - 3;
        select(event.a, event.b);
        const std::uint8_t what = bytes_.next();
        if (what < 0x90) {
            // The lowest bit chooses small or capital and the rest the letter: 5 gives c, 4 gives
            // C.
            event.text = std::string(1, static_cast<char>((what % 2 ? 'a' : 'A') + what / 2 % 26));
            insert(event.text);
        } else if (what < 0xA0) {
            // A label for the failure report, not text that is typed.
            event.text = "Backspace";
            backspace();
        } else if (what < 0xA8) {
            event.text = "Enter";
            act(Action::submitAnswer);
        } else if (what < 0xC0) {
            event.text = ".";
            insert(event.text);
        } else {
            event.text = utf8(bytes_.next16());
            insert(event.text);
        }
        break;
    }
    case kEnter:
        act(Action::submitAnswer);
        break;
    case kWholeText:
    case kPaste: {
        // Mostly letters the slots hold, in either case, with full stops and stray bytes:
        // the whole text replaced at once (a drop on the selected text, an input method's
        // commit) or pasted over the selection.
        const int length = bytes_.next() % 20;
        // Up to 19 characters, so texts longer than the 15 the answer may hold are offered too.
        for (int i = 0; i < length; ++i) {
            const std::uint8_t b = bytes_.next();
            if (b < 0xA0) {
                // The remainder picks the slot and bit 0x10 the case: 0x15 is 21, so it takes slot
                // 9's letter as a small one. A slot can be picked more often than it can be used,
                // so some texts ask for too many of a letter.
                char letter = game_.letters()[b % slotCount];
                if (b & 0x10)
                    letter = static_cast<char>(letter - 'A' + 'a');
                event.text += letter;
            } else if (b < 0xC0) {
                event.text += '.';
            } else {
                // Reads one more byte and takes it raw, so the text need not be valid UTF-8.
                event.text += static_cast<char>(bytes_.next());
            }
        }
        // Both kinds build their text alike; only here does one replace the whole answer and the
        // other just the selection.
        if (event.kind == kWholeText)
            offer(event.text, length);
        else
            insert(event.text);
        break;
    }
    case kClearMessage:
        act(Action::clearMessage);
        break;
    case kTypeWord: {
        // A player who knows the answer: from the cursor, or over the whole text.
        const std::uint8_t b = bytes_.next();
        // 0 to 13 letters, one more than the longest word has; typeWordPrefix() stops at the
        // word's end.
        event.a = b % 14;
        event.b = (b & 0x80) != 0;
        if (event.b)
            select(0, Game::maxAnswerLength);
        typeWordPrefix(event.a);
        break;
    }
    case kFullStop:
        insert(".");
        break;
    case kRevealAll:
        // One press more than there are slots: from a fresh draw the first starts the reveal and
        // the other twelve each settle a slot. Presses left over after the reveal must do nothing.
        for (int i = 0; i <= slotCount; ++i)
            act(Action::startStop);
        break;
    case kUndo:
        // With nothing to undo the event does nothing but is still recorded and counted.
        if (!box_.undo.empty())
            offer(box_.undo.back(), static_cast<int>(box_.undo.back().size()), EditKind::undo);
        break;
    case kRedo:
        if (!box_.redo.empty())
            offer(box_.redo.back(), static_cast<int>(box_.redo.back().size()), EditKind::redo);
        break;
    default:
        break;
    }
    // Recorded before the check, so an event that breaks a rule is the last one in the report.
    record(std::move(event));
    ++stats_.events;
    std::string broken = afterEvent();
    // Counted only after checkState() has passed, since an invalid phase would index outside the
    // array.
    if (broken.empty())
        ++stats_.phases[static_cast<std::size_t>(game_.phase())];
    return broken;
}

std::string EventDriver::run(std::size_t maxEvents)
{
    // maxEvents is the only bound for a source that never runs out, such as SeededBytes. The last
    // event may run past the end of its input, and the missing bytes read as 0.
    for (std::size_t i = 0; i < maxEvents && !bytes_.exhausted(); ++i) {
        if (std::string broken = step(); !broken.empty())
            return broken + "\nafter event " + std::to_string(stats_.events) + "; the last events:\n" + recentEvents();
    }
    return {};
}

std::string playInput(const std::uint8_t *data, std::size_t size)
{
    // The first byte is read below to pick the word set, so an empty input has nothing to play.
    if (size == 0)
        return {};
    static constexpr WordSet sets[] = {WordSet::plain, WordSet::repeats, WordSet::mixedCase};
    // Declared before the driver, which holds a reference to it and must be destroyed first.
    InputBytes bytes(data + 1, size - 1);
    EventDriver driver(bytes, sets[data[0] % 3]);
    // Every byte is an event at most, so the input's length bounds the run.
    return driver.run(size);
}

} // namespace testing
