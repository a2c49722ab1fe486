#include "run_game.h"

#include "form1.h"
#include "startup_probe.h"

#include <QApplication>

#include <optional>

namespace kodrevina {

int runGame(std::unique_ptr<WordSource> words, std::unique_ptr<RandomSource> random,
            std::function<std::shared_ptr<const Solver>()> makeSolver, const std::function<void()> &beforeShowing,
            const std::optional<RoundDate> &roundOfTheDay, std::function<void()> onFirstStart)
{
    std::optional<WordSourceError> failure;
    {
        Form1 form(std::move(words), std::move(random));
        startupProbe::mark("window built");
        form.whenPlayStarts(std::move(onFirstStart));
        if (roundOfTheDay)
            form.playRoundOfTheDay(*roundOfTheDay);
        try {
            if (beforeShowing)
                beforeShowing();
            form.startUp();
        } catch (const WordSourceError &error) {
            failure = error;
        }
        if (!failure) {
            startupProbe::mark("game drawn");
            // With kodrevina.startup on, logs when the frame showing the first game is painted.
            startupProbe::watch(&form);
            if (makeSolver)
                form.prepareSolver(std::move(makeSolver));
            return QApplication::exec();
        }
    }
    Form1::reportFailure(*failure);
    return 1;
}

} // namespace kodrevina
