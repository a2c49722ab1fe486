#include "run_game.h"

#include "dictionary.h"
#include "dictionary_location.h"
#include "game_window.h"
#include "startup_probe.h"
#include "window_icon.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>

#include <optional>

namespace kodrevina {

namespace {

// With kodrevina.startup on, logs "slot 0 letter" when slot 0 is first painted with a letter
// (once the player has pressed Start), for the start-up benchmark.
class FirstLetterWatch final : public QObject {
public:
    explicit FirstLetterWatch(QLabel *slot) : QObject(slot), slot_(slot) { slot->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == slot_ && event->type() == QEvent::Paint && !slot_->text().isEmpty()) {
            slot_->removeEventFilter(this);
            startupProbe::mark("slot 0 letter");
        }
        return false;
    }

private:
    QLabel *slot_;
};

int play(std::unique_ptr<WordSource> words, std::unique_ptr<RandomSource> random,
         const std::function<void(GameWindow &)> &beforeDrawing,
         const std::optional<RoundDate> &roundOfTheDay)
{
    std::optional<WordSourceError> failure;
    {
        GameWindow form(std::move(words), std::move(random));
        startupProbe::mark("window built");
        setWindowIconAfterFirstFrame(&form);
        if (roundOfTheDay)
            form.playRoundOfTheDay(*roundOfTheDay);
        try {
            beforeDrawing(form);
            form.startUp();
        } catch (const WordSourceError &error) {
            failure = error;
        }
        if (!failure) {
            startupProbe::mark("game drawn");
            // With kodrevina.startup on, logs when the frame showing the first game is painted.
            startupProbe::watch(&form);
            if (lcStartup().isDebugEnabled()) {
                if (auto *slot = form.findChild<QLabel *>(QStringLiteral("lblSlovo0")))
                    new FirstLetterWatch(slot);
            }
            return QApplication::exec();
        }
    }
    GameWindow::reportFailure(*failure);
    return 1;
}

} // namespace

int runGame(std::unique_ptr<WordSource> words, std::unique_ptr<RandomSource> random,
            const std::function<void()> &beforeShowing)
{
    return play(
        std::move(words), std::move(random),
        [&beforeShowing](GameWindow &) {
            if (beforeShowing)
                beforeShowing();
        },
        {});
}

int runGame(const QByteArray &chosenDictionary, const std::optional<RoundDate> &roundOfTheDay)
{
    // Declared before the dictionary, so that it outlives the reading thread that quits it
    // once the read ends (the words in, or a failure).
    QEventLoop waiting;
    std::unique_ptr<Dictionary> words;
    try {
        words = Dictionary::open(findDictionary(programFolder(), chosenDictionary).toStdString(), [&waiting] {
            QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
        });
    } catch (const WordSourceError &error) {
        GameWindow::reportFailure(error);
        return 1;
    }
    Dictionary &dictionary = *words;
    return play(
        std::move(words), std::make_unique<ClockRandom>(ClockRandom::seededFromClock()),
        [&dictionary, &waiting](GameWindow &form) {
            // The window shows and paints meanwhile, taking no input. A read that ends before
            // the loop runs has queued its quit, which the loop takes first.
            if (!dictionary.isRead()) {
                form.show();
                waiting.exec(QEventLoop::ExcludeUserInputEvents);
            }
            dictionary.waitOpened();
            startupProbe::mark("dictionary opened");
        },
        roundOfTheDay);
}

} // namespace kodrevina
