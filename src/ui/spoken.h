#pragma once

#include "game.h"

#include <QString>

// What the window says to a screen reader, in Serbian with its own letters (č ć š ž đ), so
// that a voice says the words right; the window shows its texts without them. No colon nor
// dash: a reader set to speak punctuation would spell them out.
namespace spoken {

// "45 sekundi", "21 sekunda", "3 sekunde".
QString seconds(int count);
// "75 poena", "21 poen", "minus 3 poena".
QString points(int count);

// A fixed letter: "K".
QString letter(char letter);
// The verdict or the time-out, with the computer's word as it is to be said.
QString verdict(kodrevina::Message message, int points, const QString &computerWord);

// Why the words refused the answer, said after the verdict: "KNJIGE je oblik reči KNJIGA.";
// empty where the words know nothing of it.
QString refusal(const std::string &word, const kodrevina::WordNote &note);
// The letters there are to type, in slot order, a space apart ("N E Z A B O R A V N I K"):
// those fixed so far, and of those, while the round takes answers, the ones the answer
// leaves free.
QString row(const kodrevina::Game &game);
// The time left in the round's minute, or why no time runs.
QString timeLeft(const kodrevina::Game &game);
// The seconds left at which the time is said unasked.
bool toldUnasked(int secondsLeft);
// A typed character the answer cannot take: "nema slova Q", "nema više slova A".
QString refused(const kodrevina::Game &game, QChar typed);

} // namespace spoken
