#include "run_game.h"

#include "form1.h"

#include <QApplication>

#include <optional>

namespace kodrevina {

int runGame(std::unique_ptr<WordSource> words, std::unique_ptr<RandomSource> random)
{
    std::optional<WordSourceError> failure;
    {
        Form1 form(std::move(words), std::move(random));
        try {
            form.startUp();
        } catch (const WordSourceError &error) {
            failure = error;
        }
        if (!failure)
            return QApplication::exec();
    }
    Form1::reportFailure(*failure);
    return 1;
}

} // namespace kodrevina
