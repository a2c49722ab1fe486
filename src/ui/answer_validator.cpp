/*
 * Rewrites small a-z as capitals in the box's own text, then lets the game decide, so an edit is
 * either Acceptable or refused whole, never Intermediate.
 */
#include "answer_validator.h"

#include "game.h"

#include <string>

AnswerValidator::AnswerValidator(const kodrevina::Game &game, QObject *parent) : QValidator(parent), game_(game) {}

QValidator::State AnswerValidator::validate(QString &input, int &) const
{
    std::string text;
    text.reserve(static_cast<std::size_t>(input.size()));
    for (QChar &ch : input) {
        const char16_t code = ch.unicode();
        if (code >= u'a' && code <= u'z')
            ch = QChar(code - u'a' + u'A');
        // Anything beyond ASCII is never a letter of the slots.
        if (ch.unicode() > 0x7f)
            return Invalid;
        // At most 0x7f by now, so the cast loses nothing.
        text += static_cast<char>(ch.unicode());
    }
    return game_.canHoldAnswer(text) ? Acceptable : Invalid;
}
