/*
 * Builds the sentences from the game's state or from plain values, and keeps nothing between
 * calls. The sentences with a number go through counted, which picks the noun's form, so verdict
 * and timeLeft agree with points and seconds. The row of letters is worked out from the slots
 * fixed so far less what the answer uses. Where there is nothing to say, verdict and refusal
 * return an empty string.
 */
#include "spoken.h"

#include <QStringList>

#include <array>

namespace spoken {

namespace {

// The form of a noun after a number: one for 1, 21, 31..., another for 2-4, 22-24..., the
// genitive plural for the rest (5-20, 25-30...).
QString counted(int count, const char *one, const char *few, const char *many)
{
    // The sign is split off first, since % on a negative number gives a negative remainder that
    // would match no form: -3 becomes "minus " and 3, which takes the few form.
    const int n = count < 0 ? -count : count;
    const char *noun = many;
    // The last two digits are looked at because 11 to 14 break the pattern of the last digit: 101
    // takes one, but 111 falls through to many; 22 takes few, but 112 stays many.
    if (n % 10 == 1 && n % 100 != 11)
        noun = one;
    else if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14))
        noun = few;
    return (count < 0 ? QStringLiteral("minus %1 ") : QStringLiteral("%1 ")).arg(n) + QString::fromUtf8(noun);
}

// How many of each letter A-Z the answer leaves free.
std::array<int, 26> freeLetters(const kodrevina::Game &game)
{
    // Indexed by letter, A at 0 and Z at 25, so the fixed letters must be capitals A-Z.
    std::array<int, 26> free{};
    for (int slot = 0; slot < game.revealed(); ++slot)
        ++free[static_cast<std::size_t>(game.letters()[static_cast<std::size_t>(slot)] - 'A')];
    // Outside the answering time nothing is taken off, so every fixed letter counts as free.
    if (game.takesAnswers()) {
        for (const char ch : game.answer()) {
            // The range test keeps the index inside the array, and the test for more than 0 keeps
            // a count from going negative.
            if (ch >= 'A' && ch <= 'Z' && free[static_cast<std::size_t>(ch - 'A')] > 0)
                --free[static_cast<std::size_t>(ch - 'A')];
        }
    }
    return free;
}

} // namespace

QString seconds(int count) { return counted(count, "sekunda", "sekunde", "sekundi"); }

QString points(int count) { return counted(count, "poen", "poena", "poena"); }

QString letter(char letter) { return QString(QLatin1Char(letter)); }

QString verdict(kodrevina::Message message, int points, const QString &computerWord)
{
    // The computer's word comes right after the verdict, before a key can cut it short.
    const QString word = QStringLiteral(", računar ") + computerWord;
    switch (message) {
    case kodrevina::Message::none: break;
    case kodrevina::Message::accepted:
        return QStringLiteral("Prihvaćeno") + word + QStringLiteral(", ") + spoken::points(points) + QLatin1Char('.');
    case kodrevina::Message::noSuchWord: return QStringLiteral("Reč ne postoji") + word + QLatin1Char('.');
    case kodrevina::Message::timeUp: return QStringLiteral("Vreme je isteklo") + word + QLatin1Char('.');
    }
    // Reached for Message::none, which has nothing to say.
    return {};
}

QString refusal(const std::string &word, const kodrevina::WordNote &note)
{
    const QString typed = QString::fromStdString(word);
    using Kind = kodrevina::WordNote::Kind;
    switch (note.kind) {
    case Kind::NoKnowledge: break;
    case Kind::Unknown: return QStringLiteral("Rečnik ne zna reč %1.").arg(typed);
    // Both texts go in with one arg call, so a percent sign and digit in the first would not be
    // taken for a place to fill.
    case Kind::FormOf: return QStringLiteral("%1 je oblik reči %2.").arg(typed, QString::fromStdString(note.base));
    case Kind::Name: return QStringLiteral("%1 je ime.").arg(typed);
    }
    return {};
}

QString row(const kodrevina::Game &game)
{
    std::array<int, 26> free = freeLetters(game);
    QStringList letters;
    for (int slot = 0; slot < game.revealed(); ++slot) {
        const char ch = game.letters()[static_cast<std::size_t>(slot)];
        // Each slot uses up one free copy, so of equal letters the earliest slots are listed. With
        // A N A fixed and the answer "A", one A and one N are free: slot 0 gives A, slot 1 gives
        // N, and slot 2 finds the count at 0 and is left out.
        if (free[static_cast<std::size_t>(ch - 'A')]-- > 0)
            letters << letter(ch);
    }
    if (!letters.isEmpty())
        return letters.join(QLatin1Char(' '));
    // An empty list has two causes: no slot is fixed yet, or the answer uses every fixed letter.
    return game.revealed() == 0 ? QStringLiteral("Nijedno slovo još nije otkriveno.")
                                : QStringLiteral("Sva slova su u vašoj reči.");
}

QString timeLeft(const kodrevina::Game &game)
{
    switch (game.phase()) {
    case kodrevina::Phase::drawn:
    case kodrevina::Phase::revealing: return QStringLiteral("Vreme teče od dvanaestog slova.");
    case kodrevina::Phase::answering:
        // With 60 ticks in a round and 15 gone, this says "Još 45 sekundi."
        return QStringLiteral("Još ") + seconds(kodrevina::Game::answerTicks - game.clockTicks()) + QLatin1Char('.');
    case kodrevina::Phase::judged: return QStringLiteral("Vreme je stalo kod ocene.");
    case kodrevina::Phase::timedOut: return QStringLiteral("Vreme je isteklo.");
    }
    return {};
}

// Compares for equality, so a caller that skips one of these seconds skips its announcement too.
bool toldUnasked(int secondsLeft) { return secondsLeft == 30 || secondsLeft == 10 || secondsLeft == 5; }

QString refused(const kodrevina::Game &game, QChar typed)
{
    const QChar upper = typed.toUpper();
    const char16_t code = upper.unicode();
    // Checked before narrowing to char, so that a letter such as Č is not cut down to some other
    // character; it gets the plain "nema slova".
    if (code >= u'A' && code <= u'Z') {
        const char ch = static_cast<char>(code);
        bool inRow = false;
        for (int slot = 0; slot < game.revealed(); ++slot)
            inRow = inRow || game.letters()[static_cast<std::size_t>(slot)] == ch;
        // The letter is fixed in some slot, so the refusal is put down to its copies being used
        // up. The answer itself is not looked at: the caller must have found that the character
        // does not fit.
        if (inRow)
            return QStringLiteral("nema više slova ") + upper;
    }
    return QStringLiteral("nema slova ") + upper;
}

} // namespace spoken
