// kodrevina-screenshot: draws the game's real window on the offscreen platform, plays it
// with real key events, and saves what the player would see as PNG files.
//
//   kodrevina-screenshot [--list] <folder> [shot...]
//
// The words and the random values are scripted, the font, its rendering, the scale and
// the style are fixed, and the images are written by QImage (no time stamp, no text
// chunks), so two runs on one machine give the same bytes and a change in the window's
// look shows up as a changed file. `cmake --build build --target screenshots` writes them
// into packaging/screenshots/.
//
// A shot is a function returning the image and a row in `shots` below.

#include "best_words_window.h"
#include "form1.h"
#include "window_fixture.h"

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

// One window with a scripted game (the tests' window): the slots read N E Z A B O R A V N I K
// (the stored word "Nezaboravnik", left in place by the shuffle), and the words also know
// "zaboravni" and "ne". Keys go where the player's would: to the widget with the focus.
class Round : public testing::Window {
public:
    Round() : Window({{2, {"ne"}}, {9, {"zaboravni"}}, {12, {"Nezaboravnik"}}})
    {
        if (!QTest::qWaitForWindowActive(form.get()))
            qFatal("the window did not become active");
    }

    // Space to start, Space to stop each of the twelve slots, the word typed, Enter. No
    // event loop runs in between, so no timer ticks: the verdict comes at 0 seconds.
    void play(const QString &word) const
    {
        for (int i = 0; i <= kodrevina::slotCount; ++i)
            key(Qt::Key_Space);
        keys(word);
        key(Qt::Key_Return);
    }
};

QImage grabbed(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The window after an accepted word: every slot turned, ZABORAVNI judged, the computer's
// word shown.
QImage acceptedWord()
{
    Round round;
    round.play(QStringLiteral("zaboravni"));
    return grabbed(*round.form);
}

struct Shot {
    const char *file;
    const char *what;
    QImage (*take)();
};

// The round's best words after ZABORAVNI was accepted, opened with F2: words of the shipped
// dictionary that the slots allow, written out here so the picture needs no dictionary.
QImage bestWords()
{
    Round round;
    round.form->prepareBestWords([] {
        return std::vector<std::string>{"nezaboravnik", "ekranizovan", "nezaboravni", "brankovina", "kavernozni",
                                        "anaerobik",    "anaerobni",   "ankerovan",   "brezovina",  "ebanovina",
                                        "konzervni",    "naobrazen",   "zaboravni",   "zaborav",    "ne"};
    });
    round.play(QStringLiteral("zaboravni"));
    round.key(Qt::Key_F2);
    auto *view = round.form->findChild<BestWordsWindow *>();
    if (!view || !QTest::qWaitFor([view] { return view->findChild<QTableWidget *>()->rowCount() > 0; }))
        qFatal("the best words did not show");
    return grabbed(*view);
}

// The shipped dictionary as the round of 24.12.2026 sees it: the draw takes the word at
// position 28,797 of the 30,792 words of eleven letters, "uzbunjivani" (test_round_of_the_day
// checks both against the shipped file), and the lookup knows the word the player types.
class ChristmasEveWords final : public kodrevina::WordSource {
public:
    int count(int length) override
    {
        if (length != 11)
            throw kodrevina::WordSourceError(kodrevina::WordSourceError::Kind::failed, "not drawn on 24.12.2026");
        return 30792;
    }
    std::string wordAt(int length, int k) override
    {
        if (length != 11 || k != 28797)
            throw kodrevina::WordSourceError(kodrevina::WordSourceError::Kind::failed, "not drawn on 24.12.2026");
        return "uzbunjivani";
    }
    bool contains(std::string_view candidate) override { return candidate == "SUZBIJANI" || candidate == "UZBUNJIVANI"; }
};

// The round of the day of 24.12.2026 after SUZBIJANI was accepted, its best words opened with
// F2: the line to share and its button under the list. The words are the longest of the
// shipped dictionary that the slots U A V I I B N Z J U S N allow.
QImage roundOfTheDay()
{
    Form1 form(std::make_unique<ChristmasEveWords>(), std::make_unique<testing::ScriptedRandom>());
    form.playRoundOfTheDay({2026, 12, 24});
    form.prepareBestWords([] {
        return std::vector<std::string>{"uzbunjivani", "uzbunjivan", "zbunjivani", "suzbijani", "zbunjivan",
                                        "izubijan",    "izusivan",   "izuvijan",   "snizivan",  "suzbijan",
                                        "suzivani",    "unizivan",   "usunjani",   "uzvijani",  "uzvisina"};
    });
    form.startUp();
    if (!QTest::qWaitForWindowActive(&form))
        qFatal("the window did not become active");
    for (int i = 0; i <= kodrevina::slotCount; ++i)
        QTest::keyClick(form.windowHandle(), Qt::Key_Space);
    for (const QChar ch : QStringLiteral("suzbijani"))
        QTest::keyClick(form.windowHandle(), ch.toLatin1());
    QTest::keyClick(form.windowHandle(), Qt::Key_Return);
    QTest::keyClick(form.windowHandle(), Qt::Key_F2);
    auto *view = form.findChild<BestWordsWindow *>();
    if (!view || !QTest::qWaitFor([view] {
            const auto *line = view->findChild<QLabel *>(QStringLiteral("lblRezultat"));
            return line && !line->text().isEmpty();
        }))
        qFatal("the line to share did not show");
    return grabbed(*view);
}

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

    for (const Shot &shot : shots) {
        if (!arguments.isEmpty() && !arguments.contains(QLatin1String(shot.file)))
            continue;
        const QString path = folder.filePath(QLatin1String(shot.file));
        if (!save(shot.take(), path, err))
            return 1;
        out << path << '\n';
    }
    return 0;
}
