// kodrevina-builder: turns a word list into the game's dictionary file.
//
//   kodrevina-builder [--force] <word-list.txt> <output.mdb>
//   kodrevina-builder --fold <word-list.txt>|-
//
// Exit status: 0 when the dictionary was written; 1 when the list cannot be read or
// gives the game nothing to play with, when the output may not be replaced, or when the
// dictionary cannot be written (an existing file is then left as it was); 2 for a wrong
// command line. With --fold: 0 when the words were printed, 1 when the list cannot be read
// or the words cannot be written.

#include "dictionary_writer.h"
#include "messages.h"
#include "schema.h"
#include "serbian.h"
#include "wordlist.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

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

// --fold: the builder's folding rule for other tools (tools/make-wordlist.py), so that it
// exists once. Prints the words of the list as the builder folds them, of any length,
// each once, sorted in byte order, one a line; the lines the builder would refuse for
// anything but their length are left out. No dictionary is written.
int printFolded(const QString &program, const QString &input)
{
    QTextStream err(stderr);
    wordlist::WordList list;
    std::optional<QString> error;
    if (input == QLatin1String("-")) {
        QFile standardInput;
        if (!standardInput.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered))
            error = QStringLiteral("cannot read the standard input: %1").arg(standardInput.errorString());
        else
            error = wordlist::readOpen(standardInput, QStringLiteral("the standard input"), &list, wordlist::Lengths::any);
    } else {
        error = wordlist::readFile(input, &list, wordlist::Lengths::any);
    }
    if (error) {
        err << program << ": " << wordlist::escaped(*error) << '\n';
        return 1;
    }
    std::vector<std::string> &others = list.otherLengths;
    std::sort(others.begin(), others.end());
    others.erase(std::unique(others.begin(), others.end()), others.end());
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly)) {
        err << program << ": cannot write to the standard output\n";
        return 1;
    }
    // The tables and the other words are each sorted and distinct, and no word is in two of
    // them: merged, they come out in byte order.
    std::vector<std::string_view> next; // the first word not yet printed of each
    std::vector<std::string_view> rest; // what follows it
    for (int n = DictionaryWriter::minLength; n <= DictionaryWriter::maxLength; ++n) {
        const std::string_view table = list.tables[std::size_t(n)];
        if (!table.empty()) {
            next.push_back(table.substr(0, std::size_t(n)));
            rest.push_back(table.substr(std::size_t(n)));
        }
    }
    std::size_t other = 0;
    for (;;) {
        std::size_t smallest = next.size();
        for (std::size_t i = 0; i < next.size(); ++i) {
            if (!next[i].empty() && (smallest == next.size() || next[i] < next[smallest]))
                smallest = i;
        }
        std::string_view word;
        if (other < others.size() && (smallest == next.size() || others[other] < next[smallest])) {
            word = others[other++];
        } else if (smallest < next.size()) {
            word = next[smallest];
            next[smallest] = rest[smallest].substr(0, word.size());
            rest[smallest].remove_prefix(next[smallest].size());
        } else {
            break;
        }
        if (out.write(word.data(), qint64(word.size())) < 0 || !out.putChar('\n'))
            break;
    }
    if (!out.flush() || out.error() != QFileDevice::NoError) {
        err << program << ": cannot write to the standard output: " << out.errorString() << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    kodrevina::installSerbian(app);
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
        "The output is written in its folder as a file without a name, and given a name and\n"
        "renamed over the old file only when complete: a failed or killed run leaves no partial\n"
        "file and the old file as it was. It is\n"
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
    const QCommandLineOption foldOption(QStringLiteral("fold"),
                                        QStringLiteral("Write no dictionary: print the words of <word-list.txt> (- for the standard "
                                                       "input) folded as the builder folds them, of any length, each once, sorted "
                                                       "in byte order, one a line; lines refused for anything but their length are "
                                                       "left out."));
    parser.addOption(foldOption);
    parser.addPositionalArgument(QStringLiteral("word-list.txt"), QStringLiteral("The word list to read."),
                                 QStringLiteral("<word-list.txt>"));
    parser.addPositionalArgument(QStringLiteral("output.mdb"), QStringLiteral("The dictionary file to write."),
                                 QStringLiteral("<output.mdb>"));

    // Every name and argument is printed escaped, as the left-out lines are: a file name
    // may hold escape sequences for the terminal.
    auto usageError = [&](const QString &message) {
        err << program << ": " << wordlist::escaped(message) << "\n\n" << parser.helpText();
        return 2;
    };
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption)) {
        out << parser.helpText();
        return 0;
    }
    if (parser.isSet(QStringLiteral("help-all"))) {
        // Qt's parser prints the help with Qt's own options and ends the program with 0.
        parser.process(QCoreApplication::arguments());
        return 0;
    }
    if (parser.isSet(versionOption)) {
        out << program << ' ' << QCoreApplication::applicationVersion() << '\n';
        return 0;
    }
    const QStringList arguments = parser.positionalArguments();
    if (parser.isSet(foldOption)) {
        if (arguments.size() != 1 || parser.isSet(forceOption))
            return usageError(QStringLiteral("--fold takes one word list and no other option"));
        return printFolded(program, arguments.at(0));
    }
    if (arguments.size() != 2)
        return usageError(QStringLiteral("expected 2 arguments, the word list and the output file, not %1").arg(arguments.size()));
    const QString input = QDir::toNativeSeparators(arguments.at(0));
    const QString output = QDir::toNativeSeparators(arguments.at(1));
    const QString shownInput = wordlist::escaped(input);
    const QString shownOutput = wordlist::escaped(output);
    auto notWritten = [&](const QString &reason) {
        err << program << ": the dictionary " << shownOutput << " was not written: " << wordlist::escaped(reason) << '\n';
        return 1;
    };

    // Checked before the list is read, which may take a while.
    if (const auto problem = outputProblem(input, output, parser.isSet(forceOption)))
        return notWritten(*problem);

    wordlist::WordList list;
    if (const auto error = wordlist::readFile(input, &list)) {
        err << program << ": " << wordlist::escaped(*error) << '\n';
        return 1;
    }
    for (const QString &message : wordlist::leftOutMessages(list, input))
        err << message << '\n';
    if (list.wordCount() == 0) {
        err << program << ": " << shownInput << " holds no word of " << DictionaryWriter::minLength << " to "
            << DictionaryWriter::maxLength << " letters; " << shownOutput << " not written\n";
        return 1;
    }
    // The game would refuse the file; better said now, by the game's own words.
    const DictionaryWriter::Counts counts = DictionaryWriter::counts(list.tables);
    QStringList missing;
    // The game refuses a file in which a table it draws from holds no word.
    for (int n = kodrevina::schema::firstDrawLength; n <= kodrevina::schema::lastLength; ++n) {
        if (counts[static_cast<std::size_t>(n)] == 0)
            missing << QString::number(n);
    }
    if (!missing.isEmpty()) {
        err << program << ": " << shownInput << " holds no word of " << missing.join(QStringLiteral(", "))
            << " letters, and the game draws from each of tables " << kodrevina::schema::firstDrawLength << " to "
            << kodrevina::schema::lastLength << ": it would refuse the file (\""
            << kodrevina::dictionaryReason(kodrevina::WordSourceError::Reason::noWord, missing.first().toInt()) << "\"); "
            << shownOutput << " not written\n";
        return 1;
    }
    err.flush();

    // A signal now removes a named partial file instead of leaving it beside the output.
    DictionaryWriter::removePartialFileOnSignals();
    QString warning;
    if (const auto error = DictionaryWriter::writeTables(output, list.tables, &warning))
        return notWritten(*error);
    out << wordlist::summary(list, counts) << "Written to " << shownOutput << ".\n";
    if (!warning.isEmpty()) {
        err << program << ": " << wordlist::escaped(warning) << '\n';
        return 1;
    }
    return 0;
}
