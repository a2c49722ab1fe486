// kodrevina-screenshot: draws the game's real window on the offscreen platform, plays it
// with real key events, and saves what the player would see as PNG files.
//
//   kodrevina-screenshot [--list] <folder> [shot...]
//
// The rounds are the game's own, on the shipped dictionary: an ordinary game drawn from a
// fixed seed and the round of the day of 24.12.2026, letters shuffled as the game shuffles
// them. Beside the pictures, words.txt lists the words each shows (test_screenshot_words
// checks that the shipped dictionary holds them). The font, its rendering, the scale and
// the style are fixed, and the images are written by QImage (no time stamp, no text
// chunks), so two runs on one machine give the same bytes and a change in the window's
// look shows up as a changed file. `cmake --build build --target screenshots` writes them
// into packaging/screenshots/.
//
// A shot is a function returning the image and a row in `shots` below.

#include "best_words_window.h"
#include "dictionary.h"
#include "game_window.h"
#include "key_taps.h"
#include "offscreen_notices.h"
#include "open_for_test.h"
#include "round_of_the_day.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QSaveFile>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace {

// The window uses only its own font; the folder with the Comic Neue files comes from the
// build (KODREVINA_SCREENSHOT_FONT_DIR).
const QString fontFamily = QStringLiteral("Comic Neue");

// Before the application exists: the offscreen platform at 96 dots per inch and scale 2
// (the window's 372 x 171 points become a 744 x 342 picture, sharp on a high-density screen
// and in a software centre), the Fusion style whatever the desktop asks for, and a font
// configuration of our own that knows only the Comic Neue files and fixes their rendering
// (greyscale antialiasing, slight hinting), so neither the fonts installed here nor the
// user's settings show. The scratch folder also serves as the runtime folder Qt asks for.
void fixRendering(const QTemporaryDir &scratch)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    qputenv("QT_FONT_DPI", "96");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(scratch.path()));
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_STYLE_OVERRIDE");
    qunsetenv("QT_QPA_PLATFORMTHEME");

    const QString config = scratch.filePath(QStringLiteral("fonts.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        qFatal("cannot write %s", qPrintable(config));
    QTextStream(&file) << "<?xml version=\"1.0\"?>\n"
                          "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                          "<fontconfig>\n"
                          "  <dir>"
                       << QStringLiteral(KODREVINA_SCREENSHOT_FONT_DIR).toHtmlEscaped()
                       << "</dir>\n"
                          "  <cachedir>"
                       << scratch.filePath(QStringLiteral("cache")).toHtmlEscaped()
                       << "</cachedir>\n"
                          "  <match target=\"font\">\n"
                          "    <edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit>\n"
                          "    <edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>\n"
                          "    <edit name=\"hintstyle\" mode=\"assign\"><const>hintslight</const></edit>\n"
                          "    <edit name=\"rgba\" mode=\"assign\"><const>none</const></edit>\n"
                          "  </match>\n"
                          "</fontconfig>\n";
    file.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(config));
}

// The shipped dictionary, opened anew for each window that plays on it.
std::unique_ptr<kodrevina::Dictionary> shippedWords()
{
    QString problem;
    auto words = testing::openFile(QStringLiteral(KODREVINA_SCREENSHOT_DICTIONARY), &problem);
    if (!words)
        qFatal("%s", qPrintable(problem));
    return words;
}

QImage grabbed(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// One round on the shipped dictionary, drawn and shuffled by the game itself: an ordinary
// game from the game's generator with a fixed seed, or the round of the day of a date. The
// player types the longest word the letters allow after the computer's own (the computer's
// when there is none), with real key events. No event loop runs between the keys, so no timer
// ticks: the verdict comes at 0 seconds.
class Round {
public:
    explicit Round(std::optional<kodrevina::RoundDate> date = std::nullopt)
    {
        auto words = shippedWords();
        kodrevina::Dictionary &dictionary = *words;
        constexpr std::uint64_t seed = 2026;
        form = std::make_unique<GameWindow>(std::move(words), std::make_unique<kodrevina::SplitMix64>(seed));
        if (date)
            form->playRoundOfTheDay(*date);
        dictionary_ = &dictionary;
        form->show();
        form->startUp();
        if (!QTest::qWaitForWindowActive(form.get()))
            qFatal("the window did not become active");
    }

    const kodrevina::Game &game() const { return form->game(); }

    // Space to start, Space to stop each of the twelve slots, the word typed, Enter.
    void play()
    {
        for (int i = 0; i <= kodrevina::slotCount; ++i)
            key(Qt::Key_Space);
        const std::string computer = QString::fromStdString(game().computerWord()).toUpper().toStdString();
        std::string typed = computer;
        const kodrevina::SlotLetters &letters = game().letters();
        for (const std::string &word : kodrevina::wordsMadeOf({letters.data(), letters.size()}, *dictionary_)) {
            if (word.size() < computer.size()) {
                typed = word;
                break;
            }
        }
        for (const char letter : typed)
            QTest::keyClick(form->windowHandle(), letter);
        key(Qt::Key_Return);
        if (game().acceptedWord().empty())
            qFatal("the shipped dictionary did not accept %s", typed.c_str());
        shown << QString::fromStdString(computer) << QString::fromStdString(typed);
    }

    // F2: the best words, once they show; what they list is shown too.
    BestWordsWindow &bestWords()
    {
        key(Qt::Key_F2);
        auto *view = form->findChild<BestWordsWindow *>();
        if (!view || !QTest::qWaitFor([view] { return view->findChild<QTableWidget *>()->rowCount() > 0; }))
            qFatal("the best words did not show");
        shown.clear();
        const auto *list = view->findChild<QTableWidget *>();
        for (int row = 0; row < list->rowCount(); ++row)
            shown << list->item(row, 0)->text();
        return *view;
    }

    // A tap at a person's pace: quicker, Space after Space would read as a held key.
    void key(Qt::Key key) const { testing::tapKey(form->windowHandle(), key); }

    std::unique_ptr<GameWindow> form;
    // The words the picture shows, in capitals.
    QStringList shown;

private:
    // The words the window plays with, which it holds.
    kodrevina::Dictionary *dictionary_ = nullptr;
};

struct Picture {
    QImage image;
    QStringList words;
};

// The window after an accepted word: every slot turned, the word judged, the computer's word
// shown.
Picture acceptedWord()
{
    Round round;
    round.play();
    return {grabbed(*round.form), round.shown};
}

// The round's best words after the word was accepted, opened with F2.
Picture bestWords()
{
    Round round;
    round.play();
    BestWordsWindow &view = round.bestWords();
    return {grabbed(view), round.shown};
}

// The round of the day of 24.12.2026 after the word was accepted, its best words opened with
// F2: the line to share and its button under the list.
Picture roundOfTheDay()
{
    Round round(kodrevina::RoundDate{2026, 12, 24});
    round.play();
    BestWordsWindow &view = round.bestWords();
    const auto *line = view.findChild<QLabel *>(QStringLiteral("lblRezultat"));
    if (!line || line->text().isEmpty())
        qFatal("the line to share did not show");
    return {grabbed(view), round.shown};
}

struct Shot {
    const char *file;
    const char *what;
    Picture (*take)();
};

const Shot shots[] = {
    {"kodrevina-1.png", "the window after an accepted word", acceptedWord},
    {"kodrevina-2.png", "the round's best words, opened with F2", bestWords},
    {"kodrevina-3.png", "the round of the day's best words with the line to share", roundOfTheDay},
};

bool save(const QImage &image, const QString &path, QTextStream &err)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        err << path << ": " << file.errorString() << '\n';
        return false;
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        err << path << ": " << writer.errorString() << '\n';
        return false;
    }
    if (!file.commit()) {
        err << path << ": " << file.errorString() << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        qFatal("no temporary folder: %s", qPrintable(scratch.errorString()));
    fixRendering(scratch);

    QApplication app(argc, argv);
    testing::dropOffscreenNotices();
    QApplication::setApplicationName(QStringLiteral("kodrevina-screenshot"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the game's window and saves it as PNG files."));
    parser.addHelpOption();
    const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("List the shots and exit."));
    parser.addOption(list);
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Where the PNG files go."));
    parser.addPositionalArgument(QStringLiteral("shot"), QStringLiteral("The shots to take (all by default)."),
                                 QStringLiteral("[shot...]"));
    parser.process(app);

    if (parser.isSet(list)) {
        for (const Shot &shot : shots)
            out << shot.file << '\t' << shot.what << '\n';
        return 0;
    }
    QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty()) {
        err << parser.helpText();
        return 2;
    }
    const QDir folder(arguments.takeFirst());
    for (const QString &name : arguments) {
        if (std::none_of(std::begin(shots), std::end(shots),
                         [&name](const Shot &shot) { return name == QLatin1String(shot.file); })) {
            err << "no shot named " << name << " (see --list)\n";
            return 2;
        }
    }
    if (!folder.exists()) {
        err << folder.path() << ": no such folder\n";
        return 1;
    }
    // The window's font must be the one configured above; anything else would be a
    // substitute and a different picture.
    if (QFontInfo(QFont(fontFamily)).family() != fontFamily) {
        err << fontFamily << " not found in " << KODREVINA_SCREENSHOT_FONT_DIR << '\n';
        return 1;
    }

    // Beside all of them, the words each shows: a test checks that the shipped dictionary
    // still holds them, else the pictures show a round that cannot happen.
    QString shownWords;
    for (const Shot &shot : shots) {
        if (!arguments.isEmpty() && !arguments.contains(QLatin1String(shot.file)))
            continue;
        const QString path = folder.filePath(QLatin1String(shot.file));
        const Picture picture = shot.take();
        if (!save(picture.image, path, err))
            return 1;
        shownWords += QLatin1String(shot.file) + QLatin1Char(' ') + picture.words.join(QLatin1Char(' ')) + QLatin1Char('\n');
        out << path << '\n';
    }
    if (arguments.isEmpty()) {
        const QString path = folder.filePath(QStringLiteral("words.txt"));
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(shownWords.toLatin1()) < 0 || !file.commit()) {
            err << path << ": " << file.errorString() << '\n';
            return 1;
        }
        out << path << '\n';
    }
    return 0;
}
