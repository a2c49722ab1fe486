#include "run_game.h"

#include "dictionary.h"
#include "dictionary_location.h"
#include "form1.h"
#include "startup_probe.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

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
         std::function<std::shared_ptr<const Solver>()> makeSolver, const std::function<void(Form1 &)> &beforeDrawing,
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
            if (makeSolver)
                form.prepareSolver(std::move(makeSolver));
            return QApplication::exec();
        }
    }
    Form1::reportFailure(*failure);
    return 1;
}

// Lets the window show and paint while the dictionary is still being read, taking no input,
// until the words are in.
void waitShowing(Form1 &form, const Dictionary &dictionary)
{
    if (dictionary.isRead())
        return;
    form.show();
    QEventLoop waiting;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &waiting, [&] {
        if (dictionary.isRead())
            waiting.quit();
    });
    poll.start(2);
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

int runGame(std::unique_ptr<WordSource> words, std::unique_ptr<RandomSource> random,
            std::function<std::shared_ptr<const Solver>()> makeSolver, const std::function<void()> &beforeShowing,
            const std::optional<RoundDate> &roundOfTheDay, std::function<void()> onFirstStart)
{
    return play(
        std::move(words), std::move(random), std::move(makeSolver),
        [&beforeShowing](Form1 &) {
            if (beforeShowing)
                beforeShowing();
        },
        roundOfTheDay, std::move(onFirstStart));
}

int runGame(const QByteArray &chosenDictionary, const std::optional<RoundDate> &roundOfTheDay)
{
    std::unique_ptr<Dictionary> words;
    try {
        words = Dictionary::open(findDictionary(programFolder(), chosenDictionary).toStdString());
    } catch (const WordSourceError &error) {
        Form1::reportFailure(error);
        return 1;
    }
    Dictionary &dictionary = *words;
    return play(
        std::move(words), std::make_unique<ClockRandom>(ClockRandom::seededFromClock()),
        [&dictionary] { return dictionary.makeSolver(); },
        [&dictionary](Form1 &form) {
            waitShowing(form, dictionary);
            dictionary.waitOpened();
            startupProbe::mark("dictionary opened");
        },
        roundOfTheDay, {});
}

} // namespace kodrevina
