#include "event_driver.h"

#include <charconv>
#include <sstream>

namespace testing {

using kodrevina::Game;
using kodrevina::Phase;

namespace {

constexpr int trackWidth = 99; // the window's track, inside its border

enum Kind {
    kNewGame,
    kStartStop,
    kKeyUp,
    kFlicker,
    kClockTicks,
    kTypedCode,
    kLetter,
    kBackspace,
    kDelete,
    kMoveCursor,
    kSelectThenType,
    kEnter,
    kOffer,
    kClearInfo,
    kTypeWord,
    kFullStop,
    kRevealAll,
    kindCount
};

const char *kindName(int kind)
{
    static const char *const names[kindCount] = {
        "newGame", "startStop", "keyUp", "flicker", "clockTicks", "keyPress", "letter", "backspace", "delete",
        "moveCursor", "selectThenType", "enter", "offerInput", "clearInfo", "typeWord", "fullStop", "revealAll"};
    return kind >= 0 && kind < kindCount ? names[kind] : "?";
}

std::string upper(std::string text)
{
    for (char &ch : text) {
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    }
    return text;
}

bool isCapital(char ch) { return ch >= 'A' && ch <= 'Z'; }

bool isOneCapital(const std::string &text) { return text.size() == 1 && isCapital(text[0]); }

} // namespace

std::uint16_t EventBytes::next16()
{
    const std::uint16_t high = next();
    return static_cast<std::uint16_t>(high << 8 | next());
}

std::uint32_t EventBytes::next24()
{
    const std::uint32_t high = next16();
    return high << 8 | next();
}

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
    case WordSet::repeats:
        return FakeWords({{2, {"AA", "AB"}},
                          {4, {"ANAN", "NANA"}},
                          {8, {"ANANASAN", "AAAAAAAA"}},
                          {9, {"ANANASANA"}},
                          {10, {"BABABABABA", "ANANASANAS"}},
                          {11, {"AAAAAAAAAAB"}},
                          {12, {"ANANASANANAS", "NNNNNNNNNNNN"}}});
    case WordSet::mixedCase:
        return FakeWords({{2, {"ne", "Da"}},
                          {8, {"slovarka", "ProZorCe"}},
                          {9, {"kodrevina"}},
                          {10, {"UciteljicA"}},
                          {11, {"slagalicama"}},
                          {12, {"predstavnika", "ZAVRSAVANJEm"}}});
    }
    return {};
}

std::string checkGame(const Game &game)
{
    if (std::string broken = checkInput(game); !broken.empty())
        return broken;
    if (!kodrevina::fitsSlots(upper(game.computerWord()), game.slotLetters()))
        return "the slots do not hold the computer's word " + game.computerWord();
    return {};
}

std::string checkInput(const Game &game)
{
    const kodrevina::Controls &c = game.controls();
    const std::string &text = c.txtInput.text();
    const kodrevina::SlotLetters &letters = game.slotLetters();
    const auto phase = phaseOf(c);
    if (!phase)
        return "the controls are in no phase";
    if (game.revealPos() < 0 || game.revealPos() > kodrevina::slotCount)
        return "revealPos " + std::to_string(game.revealPos()) + " is outside 0..12";
    for (int i = 0; i < kodrevina::slotCount; ++i) {
        if (!isOneCapital(letters[static_cast<std::size_t>(i)]))
            return "slot " + std::to_string(i) + " holds \"" + letters[static_cast<std::size_t>(i)] + "\"";
    }

    if (static_cast<int>(text.size()) > c.txtInput.maxLength() || text.size() > 15)
        return "the text \"" + text + "\" is longer than 15";
    for (const char ch : text) {
        if (!isCapital(ch) && ch != '.')
            return "the text \"" + text + "\" holds a character other than a capital or a full stop";
    }
    const int length = static_cast<int>(text.size());
    if (c.txtInput.cursor() < 0 || c.txtInput.cursor() > length || c.txtInput.anchor() < 0
        || c.txtInput.anchor() > length)
        return "cursor " + std::to_string(c.txtInput.cursor()) + " or anchor " + std::to_string(c.txtInput.anchor())
               + " is outside the text \"" + text + "\"";
    if (game.maxInputLen() < length || game.maxInputLen() > 15)
        return "maxInputLen " + std::to_string(game.maxInputLen()) + " against a text of " + std::to_string(length);

    const std::string &used = game.usedSlots();
    if (used != kodrevina::buildRegister(text, letters))
        return "the register " + used + " is not the one the text \"" + text + "\" makes";
    // The register read on its own terms: ":" then "<index>:" for each used slot, each
    // index 0 to 11 and none twice, one for every letter of the text in its order, and
    // each slot holding its letter: the text lies on the slots.
    if (used.empty() || used.front() != ':')
        return "the register \"" + used + "\" does not start with ':'";
    std::array<bool, kodrevina::slotCount> seen{};
    std::size_t entries = 0;
    std::size_t nextLetter = 0;
    for (std::size_t at = 1; at < used.size();) {
        const std::size_t end = used.find(':', at);
        int index = -1;
        const auto parsed = std::from_chars(used.data() + at, used.data() + (end == std::string::npos ? used.size() : end), index);
        if (end == std::string::npos || end == at || parsed.ptr != used.data() + end)
            return "the register \"" + used + "\" is malformed";
        if (index < 0 || index >= kodrevina::slotCount)
            return "the register \"" + used + "\" names slot " + std::to_string(index);
        if (seen[static_cast<std::size_t>(index)])
            return "the register \"" + used + "\" uses slot " + std::to_string(index) + " twice";
        seen[static_cast<std::size_t>(index)] = true;
        while (nextLetter < text.size() && text[nextLetter] == '.')
            ++nextLetter;
        if (nextLetter == text.size() || letters[static_cast<std::size_t>(index)][0] != text[nextLetter])
            return "the register \"" + used + "\" does not lay the text \"" + text + "\" on the slots";
        ++nextLetter;
        ++entries;
        at = end + 1;
    }
    std::size_t textLetters = 0;
    for (const char ch : text)
        textLetters += isCapital(ch) ? 1 : 0;
    if (entries != textLetters)
        return "the register \"" + used + "\" has " + std::to_string(entries) + " entries for "
               + std::to_string(textLetters) + " letters";

    // What the slots show: nothing before Start, the revealed letters in order, all twelve
    // once the answer is open.
    for (int i = 0; i < kodrevina::slotCount; ++i) {
        const std::string &caption = c.lblSlovo[static_cast<std::size_t>(i)];
        const std::string &letter = letters[static_cast<std::size_t>(i)];
        if (!caption.empty() && !isOneCapital(caption))
            return "slot caption " + std::to_string(i) + " is \"" + caption + "\"";
        switch (*phase) {
        case Phase::drawn:
            if (!caption.empty())
                return "slot " + std::to_string(i) + " shows \"" + caption + "\" before Start";
            break;
        case Phase::revealing:
            if (i < game.revealPos() && caption != letter)
                return "revealed slot " + std::to_string(i) + " shows \"" + caption + "\", not " + letter;
            if (i > game.revealPos() && !caption.empty())
                return "unrevealed slot " + std::to_string(i) + " shows \"" + caption + "\"";
            break;
        case Phase::answering:
        case Phase::judged:
        case Phase::timedOut:
            if (caption != letter)
                return "slot " + std::to_string(i) + " shows \"" + caption + "\" after the reveal, not " + letter;
            break;
        }
    }
    if (*phase != Phase::drawn && *phase != Phase::revealing && game.revealPos() != kodrevina::slotCount)
        return "the answer is open with revealPos " + std::to_string(game.revealPos());

    if (game.clockTicks() < 0 || game.clockTicks() >= Game::answerTicks)
        return "clockTicks " + std::to_string(game.clockTicks());
    if (!(c.picProgresWidth >= 0.0f) || c.picProgresWidth > static_cast<float>(game.trackWidth()))
        return "the bar is " + std::to_string(c.picProgresWidth) + " pixels wide";
    int points = 0;
    const std::string &poeni = c.lblPoeni;
    const auto parsed = std::from_chars(poeni.data(), poeni.data() + poeni.size(), points);
    if (poeni.empty() || parsed.ec != std::errc() || parsed.ptr != poeni.data() + poeni.size())
        return "the points read \"" + poeni + "\"";
    if (!c.txtNajduza.empty() && c.txtNajduza != game.computerWord() && c.txtNajduza != upper(game.computerWord()))
        return "txtNajduza shows \"" + c.txtNajduza + "\" for the word " + game.computerWord();
    return {};
}

std::string checkClock(const Game &game)
{
    const kodrevina::Controls &c = game.controls();
    if (!phaseOf(c))
        return "the controls are in no phase";
    if (game.clockTicks() < 0 || game.clockTicks() >= Game::answerTicks)
        return "clockTicks " + std::to_string(game.clockTicks());
    if (!(c.picProgresWidth >= 0.0f) || c.picProgresWidth > static_cast<float>(game.trackWidth()))
        return "the bar is " + std::to_string(c.picProgresWidth) + " pixels wide";
    return {};
}

EventDriver::EventDriver(EventBytes &bytes, WordSet set)
    : bytes_(bytes), words_(makeWords(set)), random_(bytes), game_(words_, random_, trackWidth, this)
{
    // The window draws a game as it opens; the events start from there.
    record({kNewGame, 0, 0, {}});
    game_.newGame();
}

void EventDriver::timerSwitched(kodrevina::GameTimer timer, bool on)
{
    timersOn_[static_cast<std::size_t>(timer)] = on;
    if (timer != kodrevina::GameTimer::infoTimer || !on)
        return;
    // The info line is set: a verdict or the time-out.
    const std::string &info = game_.controls().lblInfo;
    if (info == Game::msgAccepted)
        ++stats_.accepted;
    else if (info == Game::msgNoSuchWord)
        ++stats_.rejected;
    else if (info == Game::msgTimeUp)
        ++stats_.timedOut;
    else if (observerFailure_.empty())
        observerFailure_ = "the info line was set to \"" + info + "\"";
}

void EventDriver::focusRequested(kodrevina::FocusTarget target)
{
    // A disabled box cannot take the focus.
    if (target == kodrevina::FocusTarget::txtInput && !game_.controls().txtInput.enabled && observerFailure_.empty())
        observerFailure_ = "the focus was sent to a disabled txtInput";
}

void EventDriver::record(Event event)
{
    recent_[recorded_++ % recent_.size()] = std::move(event);
}

std::string EventDriver::recentEvents() const
{
    std::ostringstream out;
    for (std::size_t i = recorded_ > recent_.size() ? recorded_ - recent_.size() : 0; i < recorded_; ++i) {
        const Event &event = recent_[i % recent_.size()];
        out << "  " << kindName(event.kind) << '(' << event.a << ", " << event.b;
        if (!event.text.empty())
            out << ", \"" << event.text << '"';
        out << ")\n";
    }
    return out.str();
}

void EventDriver::typeWordPrefix(int length)
{
    const std::string &word = game_.computerWord();
    for (int i = 0; i < length && i < static_cast<int>(word.size()); ++i)
        game_.keyPress(static_cast<unsigned char>(word[static_cast<std::size_t>(i)]));
}

std::string EventDriver::afterEvent()
{
    if (!observerFailure_.empty())
        return observerFailure_;
    // The slots and the word change only with a new game: the whole check then, the rest
    // after every event.
    const bool drawn = game_.computerWord() != checkedWord_ || game_.slotLetters() != checkedSlots_;
    if (std::string broken = drawn ? checkGame(game_) : checkInput(game_); !broken.empty())
        return broken;
    if (drawn) {
        checkedWord_ = game_.computerWord();
        checkedSlots_ = game_.slotLetters();
    }
    const kodrevina::Controls &c = game_.controls();
    if (timersOn_[0] != c.Timor || timersOn_[1] != c.Vreme || timersOn_[2] != c.infoTimer)
        return "the timers the window was told about differ from the controls' flags";
    return {};
}

std::string EventDriver::step()
{
    const int before = static_cast<int>(game_.controls().txtInput.text().size());
    Event event;
    event.kind = bytes_.next() % kindCount;
    std::string broken;
    switch (event.kind) {
    case kNewGame:
        game_.newGame();
        break;
    case kStartStop:
        game_.startStop();
        break;
    case kKeyUp: {
        // Mostly Space; now and then another key. Any modifier held stops Space.
        const std::uint8_t keyByte = bytes_.next();
        event.a = keyByte < 0xC0 ? 32 : keyByte;
        event.b = bytes_.next() & 7;
        game_.keyUp(event.a, event.b & 1, event.b & 2, event.b & 4);
        break;
    }
    case kFlicker:
        game_.flicker();
        break;
    case kClockTicks: {
        // A burst, so the time-out is within reach. A tick moves only the clock and the bar
        // until the time-out; the rest is checked where the phase changes and after the burst.
        event.a = bytes_.next() % 64 + 1;
        for (int i = 0; i < event.a && broken.empty(); ++i) {
            const auto phase = phaseOf(game_.controls());
            game_.clockTick();
            broken = phaseOf(game_.controls()) != phase ? afterEvent() : checkClock(game_);
        }
        break;
    }
    case kTypedCode: {
        // Any code the window could pass: a UTF-16 unit as a 16-bit signed value.
        event.a = static_cast<std::int16_t>(bytes_.next16());
        event.b = game_.keyPress(event.a);
        break;
    }
    case kLetter: {
        const int pick = bytes_.next() % 52;
        event.a = pick < 26 ? 'A' + pick : 'a' + pick - 26;
        event.b = game_.keyPress(event.a);
        break;
    }
    case kBackspace:
        game_.keyPress(8);
        break;
    case kDelete:
        game_.deleteKey();
        break;
    case kMoveCursor: {
        const std::uint8_t b = bytes_.next();
        event.a = (b & 0x1F) - 4;
        event.b = (b & 0x20) != 0;
        game_.moveInputCursor(event.a, event.b != 0);
        break;
    }
    case kSelectThenType: {
        event.a = bytes_.next() % 21 - 3;
        event.b = bytes_.next() % 21 - 3;
        game_.selectInput(event.a, event.b);
        const std::uint8_t what = bytes_.next();
        int code = 0;
        if (what < 0x90)
            code = (what % 2 ? 'a' : 'A') + what / 2 % 26;
        else if (what < 0xA0)
            code = 8;
        else if (what < 0xA8)
            code = 13;
        else if (what < 0xC0)
            code = 46;
        else
            code = static_cast<std::int16_t>(bytes_.next16());
        event.text = std::to_string(code);
        game_.keyPress(code);
        break;
    }
    case kEnter:
        game_.keyPress(13);
        break;
    case kOffer: {
        // Mostly letters the slots hold, in either case, with full stops and stray bytes.
        const int length = bytes_.next() % 20;
        for (int i = 0; i < length; ++i) {
            const std::uint8_t b = bytes_.next();
            if (b < 0xA0) {
                std::string letter = game_.slotLetters()[b % kodrevina::slotCount];
                if (b & 0x10)
                    letter[0] = static_cast<char>(letter[0] - 'A' + 'a');
                event.text += letter;
            } else if (b < 0xC0) {
                event.text += '.';
            } else {
                event.text += static_cast<char>(bytes_.next());
            }
        }
        event.a = game_.offerInput(event.text);
        break;
    }
    case kClearInfo:
        game_.clearInfo();
        break;
    case kTypeWord: {
        // A player who knows the answer: from the cursor, or over the whole text.
        const std::uint8_t b = bytes_.next();
        event.a = b % 14;
        event.b = (b & 0x80) != 0;
        if (event.b)
            game_.selectInput(0, 15);
        typeWordPrefix(event.a);
        break;
    }
    case kFullStop:
        game_.keyPress(46);
        break;
    case kRevealAll:
        for (int i = 0; i <= kodrevina::slotCount; ++i)
            game_.startStop();
        break;
    default:
        break;
    }
    record(std::move(event));
    ++stats_.events;
    if (broken.empty())
        broken = afterEvent();
    if (broken.empty()) {
        if (const auto phase = phaseOf(game_.controls()))
            ++stats_.phases[static_cast<std::size_t>(*phase)];
        const int after = static_cast<int>(game_.controls().txtInput.text().size());
        stats_.lettersTaken += after > before ? static_cast<std::size_t>(after - before) : 0;
    }
    return broken;
}

std::string EventDriver::run(std::size_t maxEvents)
{
    for (std::size_t i = 0; i < maxEvents && !bytes_.exhausted(); ++i) {
        if (std::string broken = step(); !broken.empty())
            return broken + "\nafter event " + std::to_string(stats_.events) + "; the last events:\n" + recentEvents();
    }
    return {};
}

std::string playInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return {};
    static constexpr WordSet sets[] = {WordSet::plain, WordSet::repeats, WordSet::mixedCase};
    InputBytes bytes(data + 1, size - 1);
    EventDriver driver(bytes, sets[data[0] % 3]);
    // Every byte is an event at most, so the input's length bounds the run.
    return driver.run(size);
}

} // namespace testing
