#include "game.h"

#include <cmath>

namespace kodrevina {

namespace {

std::string upperCased(std::string text)
{
    for (char &ch : text) {
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    }
    return text;
}

} // namespace

std::optional<Phase> phaseOf(const Controls &c)
{
    const bool start = c.lblStartStop.caption == "Start";
    const bool enabled = c.lblStartStop.enabled;
    const bool input = c.txtInput.enabled;
    if (enabled && start && !c.Timor && !c.Vreme && !input && c.txtInput.text().empty())
        return Phase::drawn;
    if (enabled && c.lblStartStop.caption == "Stop" && c.Timor && !c.Vreme && !input)
        return Phase::revealing;
    if (!enabled && start && !c.Timor && c.Vreme && input)
        return Phase::answering;
    if (!enabled && start && !c.Timor && !c.Vreme && input)
        return Phase::judged;
    if (!enabled && start && !c.Timor && !c.Vreme && !input)
        return Phase::timedOut;
    return std::nullopt;
}

Game::Game(WordSource &words, RandomSource &random, int trackWidth, GameObserver *observer)
    : words_(words), random_(random), observer_(observer), trackWidth_(trackWidth)
{
}

void Game::switchTimer(GameTimer timer, bool on)
{
    switch (timer) {
    case GameTimer::Timor: controls_.Timor = on; break;
    case GameTimer::Vreme: controls_.Vreme = on; break;
    case GameTimer::infoTimer: controls_.infoTimer = on; break;
    }
    if (observer_)
        observer_->timerSwitched(timer, on);
}

void Game::requestFocus(FocusTarget target)
{
    if (observer_)
        observer_->focusRequested(target);
}

int Game::getRandom(int min, int max)
{
    const double r = random_.next();
    return static_cast<int>(std::floor(r * (static_cast<double>(max) - min + 1) + min));
}

void Game::shuffleArray(SlotLetters &inArray)
{
    const int lo = 0;
    const int hi = static_cast<int>(inArray.size()) - 1;
    for (int i = lo; i <= hi; ++i) {
        // j comes from the whole range, not only from the positions still to visit.
        const int j = getRandom(lo, hi);
        std::swap(inArray[i], inArray[j]);
    }
}

char Game::fillerLetter()
{
    int code = 0;
    do {
        code = getRandom(65, 90);
    } while (code == 'X' || code == 'W' || code == 'Q');
    return static_cast<char>(code);
}

void Game::newGame()
{
    controls_.lblStartStop.caption = "Start";
    switchTimer(GameTimer::Timor, false);
    switchTimer(GameTimer::Vreme, false);
    controls_.lblStartStop.enabled = false;
    controls_.txtInput.setText("");
    inputChanged();
    controls_.txtNajduza.clear();
    controls_.txtInput.enabled = false;

    const int n = getRandom(minWordLength, slotCount);
    const int count = words_.count(n);
    const int k = getRandom(0, count - 1);
    computerWord_ = words_.wordAt(n, k);

    // A word source never hands out more than twelve characters; the bound keeps the
    // fill loop finite whatever it does.
    std::string letters = upperCased(computerWord_).substr(0, slotCount);
    while (letters.size() < static_cast<std::size_t>(slotCount))
        letters += fillerLetter();

    for (int i = 0; i < slotCount; ++i) {
        controls_.lblSlovo[i].clear();
        slotLetters_[i] = std::string(1, letters[static_cast<std::size_t>(i)]);
    }
    shuffleArray(slotLetters_);
    requestFocus(FocusTarget::picSlova);
    controls_.picProgresWidth = 0.0f;
    clockTicks_ = 0;
    controls_.lblPoeni = "0";
    usedSlots_ = ":";
    controls_.lblStartStop.enabled = true;
}

void Game::startStop()
{
    if (!controls_.lblStartStop.enabled)
        return;
    if (controls_.lblStartStop.caption == "Start") {
        revealPos_ = 0;
        switchTimer(GameTimer::Timor, true);
        controls_.lblStartStop.caption = "Stop";
        return;
    }
    controls_.lblSlovo[revealPos_] = slotLetters_[revealPos_];
    ++revealPos_;
    if (revealPos_ == slotCount) {
        controls_.txtInput.enabled = true;
        controls_.lblStartStop.enabled = false;
        controls_.lblStartStop.caption = "Start";
        switchTimer(GameTimer::Timor, false);
        switchTimer(GameTimer::Vreme, true);
        requestFocus(FocusTarget::txtInput);
    }
}

void Game::flicker()
{
    // Ticks come only while the flicker runs, and it stops in the handler that reveals
    // the twelfth slot; the check keeps a stray tick from writing past it.
    if (!controls_.Timor || revealPos_ < 0 || revealPos_ >= slotCount)
        return;
    controls_.lblSlovo[revealPos_] = std::string(1, fillerLetter());
}

void Game::keyUp(int keyCode, bool shift, bool ctrl, bool alt)
{
    if (keyCode == 32 && !shift && !ctrl && !alt)
        startStop();
}

int Game::keyPress(int code)
{
    TextBox &box = controls_.txtInput;
    if (!box.enabled)
        return 0;

    if (code >= 97 && code <= 122)
        code -= 32;

    if (code >= 65 && code <= 90) {
        // The letter goes in when the text it makes can still be laid on the slots, each
        // slot once; a box that is full takes nothing.
        const auto after = box.textAfterTyping(static_cast<char>(code));
        if (!after || !fitsSlots(*after, slotLetters_))
            return 0;
        box.type(static_cast<char>(code));
        inputChanged();
        return code;
    }
    if (code == 46) {
        if (!box.type('.'))
            return 0;
        inputChanged();
        return code;
    }
    if (code == 8) {
        if (box.backspace())
            inputChanged();
        return code;
    }
    if (code == 13)
        verdict();
    return 0;
}

void Game::deleteKey()
{
    if (controls_.txtInput.enabled && controls_.txtInput.deleteForward())
        inputChanged();
}

void Game::moveInputCursor(int position, bool keepAnchor)
{
    controls_.txtInput.moveCursor(position, keepAnchor);
}

void Game::selectInput(int anchor, int cursor)
{
    controls_.txtInput.select(anchor, cursor);
}

bool Game::offerInput(const std::string &text)
{
    TextBox &box = controls_.txtInput;
    const std::string upper = upperCased(text);
    if (!box.enabled || static_cast<int>(upper.size()) > box.maxLength() || !fitsSlots(upper, slotLetters_))
        return false;
    if (upper != box.text()) {
        box.setText(upper);
        inputChanged();
    }
    return true;
}

void Game::inputChanged()
{
    const int len = static_cast<int>(controls_.txtInput.text().size());
    if (len >= maxInputLen_)
        maxInputLen_ = len;
    // Rebuilt on every change, so the register names exactly the slots the text holds:
    // a replaced selection or a letter the box refused leaves no slot marked behind.
    usedSlots_ = buildRegister(controls_.txtInput.text(), slotLetters_);
}

void Game::clockTick()
{
    if (!controls_.Vreme)
        return;
    ++clockTicks_;
    controls_.picProgresWidth =
        static_cast<float>((static_cast<double>(clockTicks_) / answerTicks) * trackWidth_);
    if (clockTicks_ == answerTicks) {
        controls_.txtNajduza = computerWord_;
        setInfo(msgTimeUp);
        clockTicks_ = 0;
        switchTimer(GameTimer::Vreme, false);
        controls_.txtInput.enabled = false;
    }
}

void Game::setInfo(const std::string &inf)
{
    controls_.lblInfo = inf;
    switchTimer(GameTimer::infoTimer, true);
}

void Game::clearInfo()
{
    switchTimer(GameTimer::infoTimer, false);
    controls_.lblInfo.clear();
}

void Game::verdict()
{
    switchTimer(GameTimer::Vreme, false);
    const std::string word = controls_.txtInput.text();
    const int length = static_cast<int>(word.size());
    if (length >= 2) {
        // Texts longer than any table (full stops make 13 to 15 characters possible) are
        // simply not words.
        const bool matched = length <= slotCount && words_.contains(word);
        std::string message;
        if (matched) {
            const float elapsedTime =
                static_cast<float>((static_cast<double>(controls_.picProgresWidth) / trackWidth_) * answerTicks);
            const int elapsed = static_cast<int>(std::nearbyint(elapsedTime)); // halves to even
            const int points = 10 * length - elapsed;
            controls_.lblPoeni = std::to_string(points);
            message = msgAccepted;
        } else {
            controls_.lblPoeni = "0";
            message = msgNoSuchWord;
        }
        setInfo(message);
        controls_.picProgresWidth = 0.0f;
    } else {
        setInfo(msgNoSuchWord);
        controls_.lblPoeni = "0";
    }
    controls_.txtNajduza = upperCased(computerWord_);
}

} // namespace kodrevina
