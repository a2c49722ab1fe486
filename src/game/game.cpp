#include "game.h"

namespace kodrevina {

Game::Game(WordSource &words, RandomSource &random, GameObserver *observer)
    : words_(words), random_(random), observer_(observer)
{
}

void Game::notify()
{
    const Change changes = pending_;
    pending_ = Change::none;
    if (observer_ && changes != Change::none)
        observer_->gameChanged(changes);
}

void Game::enter(Phase phase)
{
    if (phase_ == phase)
        return;
    phase_ = phase;
    pending_ |= Change::phase;
}

void Game::setInfo(Message inf)
{
    message_ = inf;
    pending_ |= Change::message;
}

char Game::slotShows(int slot) const
{
    if (slot < 0 || slot >= slotCount)
        return 0;
    if (slot < revealed_)
        return letters_[static_cast<std::size_t>(slot)];
    return slot == revealed_ ? flickerLetter_ : 0;
}

void Game::newGame() { newGame(random_); }

void Game::newGame(RandomSource &draw, Tries tries)
{
    pending_ = Change::none;
    // The draw comes first: a dictionary that fails leaves the game as it was.
    const int n = getRandom(draw, minWordLength, slotCount);
    const int count = words_.count(n);
    // No word of the length is no game: said here, whatever the source does with a draw.
    if (count <= 0)
        throw NoWordError(n);
    const int k = getRandom(draw, 0, count - 1);
    std::string word = words_.wordAt(n, k);

    // A word source never hands out more than twelve characters; the bound keeps the fill
    // finite whatever it does.
    std::string letters = upperCased(word).substr(0, slotCount);
    while (letters.size() < static_cast<std::size_t>(slotCount))
        letters += fillerLetter(draw);
    SlotLetters slots{};
    for (std::size_t i = 0; i < slots.size(); ++i)
        slots[i] = letters[i];
    shuffleArray(draw, slots);

    enter(Phase::drawn);
    computerWord_ = std::move(word);
    letters_ = slots;
    revealed_ = 0;
    flickerLetter_ = 0;
    answer_.clear();
    acceptedWord_.clear();
    refusal_.reset();
    shownComputerWord_.clear();
    clockTicks_ = 0;
    barTicks_ = 0;
    chargedSeconds_ = 0;
    points_ = 0;
    tries_ = tries;
    closed_ = false;
    bestWords_.reset();
    pending_ |= Change::newGame | Change::shownLetters | Change::answer | Change::computerWord | Change::bar | Change::points;
    notify();
}

void Game::startStop()
{
    pending_ = Change::none;
    if (phase_ == Phase::drawn) {
        revealed_ = 0;
        flickerLetter_ = 0;
        enter(Phase::revealing);
    } else if (phase_ == Phase::revealing) {
        // Stop always shows the slot's hidden letter, whatever the flicker showed.
        ++revealed_;
        flickerLetter_ = 0;
        pending_ |= Change::shownLetters;
        if (revealed_ == slotCount)
            enter(Phase::answering);
    }
    notify();
}

void Game::flicker()
{
    pending_ = Change::none;
    if (phase_ == Phase::revealing) {
        flickerLetter_ = fillerLetter(random_);
        pending_ |= Change::shownLetters;
    }
    notify();
}

bool Game::canHoldAnswer(std::string_view text) const
{
    return takesAnswers() && text.size() <= static_cast<std::size_t>(maxAnswerLength) && fitsSlots(text, letters_);
}

bool Game::setAnswer(std::string_view text)
{
    if (text == answer_)
        return true;
    if (!canHoldAnswer(text))
        return false;
    answer_ = text;
    return true;
}

void Game::submitAnswer()
{
    pending_ = Change::none;
    if (takesAnswers())
        verdict();
    notify();
}

bool Game::closeRound()
{
    pending_ = Change::none;
    if (!roundOver())
        return false;
    close();
    notify();
    return true;
}

void Game::close()
{
    if (!closed_) {
        closed_ = true;
        pending_ |= Change::phase;
    }
}

void Game::verdict()
{
    enter(Phase::judged);
    // This verdict replaces any before it: its word, its time and its points stand.
    chargedSeconds_ = barTicks_;
    acceptedWord_.clear();
    refusal_.reset();
    const int length = static_cast<int>(answer_.size());
    if (length >= 2) {
        // Full stops make texts of 13 to 15 characters, longer than any word: no lookup.
        if (length <= slotCount && words_.contains(answer_)) {
            points_ = pointsFor(answer_.size(), chargedSeconds_);
            acceptedWord_ = answer_;
            setInfo(Message::accepted);
        } else {
            // Only a word of letters is one the source can know anything of.
            if (answer_.find('.') == std::string::npos)
                refusal_ = Refusal{answer_, words_.noteOn(answer_)};
            points_ = 0;
            setInfo(Message::noSuchWord);
        }
        // The next Enter in this round loses no points for time.
        barTicks_ = 0;
        pending_ |= Change::bar;
    } else {
        // Too short to look up; the bar stays as it was.
        setInfo(Message::noSuchWord);
        points_ = 0;
    }
    shownComputerWord_ = upperCased(computerWord_);
    pending_ |= Change::points | Change::computerWord;
    if (tries_ == Tries::one)
        close();
}

void Game::clockTick()
{
    pending_ = Change::none;
    if (phase_ == Phase::answering) {
        ++clockTicks_;
        barTicks_ = clockTicks_;
        pending_ |= Change::bar;
        if (clockTicks_ == answerTicks) {
            shownComputerWord_ = computerWord_;
            pending_ |= Change::computerWord;
            setInfo(Message::timeUp);
            chargedSeconds_ = answerTicks;
            clockTicks_ = 0;
            enter(Phase::timedOut);
        }
    }
    notify();
}

std::optional<std::vector<BestWord>> Game::bestWords() const
{
    if (!closed_)
        return std::nullopt;
    if (!bestWords_)
        bestWords_ = selectBestWords(wordsMadeOf(std::string_view(letters_.data(), letters_.size()), words_),
                                     computerWord_, acceptedWord_, chargedSeconds_);
    return bestWords_;
}

void Game::clearMessage()
{
    pending_ = Change::none;
    setInfo(Message::none);
    notify();
}

} // namespace kodrevina
