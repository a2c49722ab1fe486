#pragma once

#include <QValidator>

namespace kodrevina {
class Game;
}

// The answer box's letter rule: a text goes in exactly when the game can hold it, with its
// small letters a-z made capitals. Every way text reaches the box passes it: typing,
// deleting, cutting, pasting, dropping and input methods alike.
class AnswerValidator : public QValidator {
    Q_OBJECT
public:
    AnswerValidator(const kodrevina::Game &game, QObject *parent);

    State validate(QString &input, int &pos) const override;

private:
    const kodrevina::Game &game_;
};
