// kodrevina-builder: turns a word list into the game's dictionary file.
//
//   kodrevina-builder [--force] <word-list.txt> <output.mdb>
//
// Exit status: 0 when the dictionary was written; 1 when the list cannot be read or
// gives the game nothing to play with, when the output may not be replaced, or when the
// dictionary cannot be written (an existing file is then left as it was); 2 for a wrong
// command line.

#include "dictionary_writer.h"
#include "messages.h"
#include "schema.h"
#include "wordlist.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <sys/stat.h>

using kodrevina::DictionaryWriter;
namespace wordlist = kodrevina::wordlist;

namespace {

// Whether both paths name the same file, whatever the spelling, links included.
bool sameFile(const QString &a, const QString &b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0
        && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Why the output may not be replaced, or nullopt when it may. An empty file holds nothing
// to lose; any other file must already be a dictionary unless force is given.
std::optional<QString> outputProblem(const QString &input, const QString &output, bool force)
{
    if (auto problem = DictionaryWriter::targetProblem(output))
        return problem;
    if (sameFile(input, output))
        return QStringLiteral("it is the word list itself");
    const QFileInfo existing(output);
    if (!existing.exists() || existing.size() == 0 || force)
        return std::nullopt;
    if (auto problem = DictionaryWriter::shapeProblem(output))
        return QStringLiteral("it exists and is not a dictionary: %1 (--force replaces it all the same)").arg(*problem);
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt SQL finds its SQLite driver through the application object.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kodrevina-builder"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KODREVINA_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString program = QCoreApplication::applicationName();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Turns a word list into the dictionary file of the game Kodrevina.\n"
        "\n"
        "The list is UTF-8 text, one word a line; blank lines and lines starting with # are\n"
        "skipped. Words are folded to the letters a-z (č and ć to c, š to s, ž to z, đ to dj,\n"
        "capitals likewise); the words of 2 to 12 letters are kept, every other line is reported\n"
        "with its reason. Tables 8 to 12 must each get a word.\n"
        "\n"
        "The output is written beside its old file and renamed into place when complete. It is\n"
        "refused when it is the word list itself, when it is not a regular file (a symbolic\n"
        "link, a folder, a FIFO, a device), and when it is a non-empty file that is not a\n"
        "dictionary (an SQLite file with a table named by a word length with a column Reci),\n"
        "unless --force is given. A replaced file keeps its mode, and its owner and group\n"
        "where allowed.\n"
        "\n"
        "Exit status: 0 written, 1 refused or failed (an old file stays as it was),\n"
        "2 wrong command line."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption forceOption(QStringLiteral("force"),
                                         QStringLiteral("Replace the output even when it is a file that is not a dictionary."));
    parser.addOption(forceOption);
    parser.addPositionalArgument(QStringLiteral("word-list.txt"), QStringLiteral("The word list to read."),
                                 QStringLiteral("<word-list.txt>"));
    parser.addPositionalArgument(QStringLiteral("output.mdb"), QStringLiteral("The dictionary file to write."),
                                 QStringLiteral("<output.mdb>"));

    auto usageError = [&](const QString &message) {
        err << program << ": " << message << "\n\n" << parser.helpText();
        return 2;
    };
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption)) {
        out << parser.helpText();
        return 0;
    }
    if (parser.isSet(versionOption)) {
        out << program << ' ' << QCoreApplication::applicationVersion() << '\n';
        return 0;
    }
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 2)
        return usageError(QStringLiteral("expected 2 arguments, the word list and the output file, not %1").arg(arguments.size()));
    const QString input = QDir::toNativeSeparators(arguments.at(0));
    const QString output = QDir::toNativeSeparators(arguments.at(1));
    auto notWritten = [&](const QString &reason) {
        err << program << ": the dictionary " << output << " was not written: " << reason << '\n';
        return 1;
    };

    // Checked before the list is read, which may take a while.
    if (const auto problem = outputProblem(input, output, parser.isSet(forceOption)))
        return notWritten(*problem);

    wordlist::WordList list;
    if (const auto error = wordlist::readFile(input, &list)) {
        err << program << ": " << *error << '\n';
        return 1;
    }
    for (const QString &message : wordlist::leftOutMessages(list, input))
        err << message << '\n';
    if (list.words.isEmpty()) {
        err << program << ": " << input << " holds no word of " << DictionaryWriter::minLength << " to "
            << DictionaryWriter::maxLength << " letters; " << output << " not written\n";
        return 1;
    }
    // The game would refuse the file; better said now, by the game's own words.
    DictionaryWriter::Counts perLength{};
    for (const QString &word : list.words)
        ++perLength[static_cast<std::size_t>(word.size())];
    QStringList missing;
    // The game refuses a file in which a table it draws from holds no word.
    for (int n = kodrevina::schema::firstDrawLength; n <= kodrevina::schema::lastLength; ++n) {
        if (perLength[static_cast<std::size_t>(n)] == 0)
            missing << QString::number(n);
    }
    if (!missing.isEmpty()) {
        err << program << ": " << input << " holds no word of " << missing.join(QStringLiteral(", "))
            << " letters, and the game draws from each of tables " << kodrevina::schema::firstDrawLength << " to "
            << kodrevina::schema::lastLength << ": it would refuse the file (\"" << kodrevina::dictionaryReason(kodrevina::WordSourceError::Reason::noWord, missing.first().toInt())
            << "\"); " << output
            << " not written\n";
        return 1;
    }

    // A signal now removes the partial file instead of leaving it beside the output.
    DictionaryWriter::removePartialFileOnSignals();
    DictionaryWriter::Counts counts{};
    QString warning;
    if (const auto error = DictionaryWriter::write(output, list.words, &counts, &warning))
        return notWritten(*error);
    out << wordlist::summary(list, counts) << "Written to " << output << ".\n";
    if (!warning.isEmpty()) {
        err << program << ": " << warning << '\n';
        return 1;
    }
    return 0;
}
