// kodrevina-builder: turns a word list into the game's dictionary file.
//
//   kodrevina-builder [--force] [--draw DRAW-LIST] [--shown SHOWN-LIST] [--forms FORMS-LIST] WORD-LIST OUTPUT
//   kodrevina-builder --fold WORD-LIST|-
//
// Exit status: 0 when the dictionary was written; 1 when a list cannot be read or gives
// the game nothing to play with or draw, when the output may not be replaced, or when the
// dictionary cannot be written (an existing file is then left as it was); 2 for a wrong
// command line. With --fold: 0 when the words were printed, 1 when the list cannot be read
// or the words cannot be written. Every text is Serbian, as the game's are.

#include "dictionary_writer.h"
#include "messages.h"
#include "schema.h"
#include "serbian.h"
#include "wordlist.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using kodrevina::DictionaryWriter;
namespace wordlist = kodrevina::wordlist;

namespace {

// Whether both paths name the same file, whatever the spelling, links included.
bool sameFile(const QByteArray &a, const QByteArray &b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(a.constData(), &first) == 0 && ::stat(b.constData(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

// The file names of the command line as the bytes they were given in: text cannot hold a
// name that is not valid UTF-8. Found by walking the arguments as the parser does; should
// they not be the names the parser read, its text is what there is.
// The lists beside the word list that the builder reads, each as named on the command line
// (empty when not given).
struct OtherLists {
    QByteArray draw;
    QByteArray shown;
    QByteArray forms;
};

struct FileArguments {
    QByteArrayList positional;
    OtherLists lists;
};

// The options that name a list, by their names, and where their values go.
constexpr std::array<std::pair<const char *, QByteArray OtherLists::*>, 3> listOptions{
    {{"--draw", &OtherLists::draw}, {"--shown", &OtherLists::shown}, {"--forms", &OtherLists::forms}}};

// values: the parser's values of the options of listOptions, in their order.
FileArguments fileArguments(const QByteArrayList &argv, const QStringList &positional, const QStringList &values)
{
    FileArguments raw;
    bool options = true;
    for (qsizetype i = 1; i < argv.size(); ++i) {
        const QByteArray &argument = argv[i];
        if (options && argument == "--") {
            options = false;
            continue;
        }
        bool named = false;
        for (const auto &[name, list] : listOptions) {
            const QByteArray option(name);
            if (options && argument.startsWith(option + '=')) {
                raw.lists.*list = argument.mid(option.size() + 1);
                named = true;
            } else if (options && argument == option && i + 1 < argv.size()) {
                raw.lists.*list = argv[++i];
                named = true;
            }
        }
        if (!named && (!options || !argument.startsWith('-') || argument == "-"))
            raw.positional << argument;
    }
    bool same = raw.positional.size() == positional.size();
    for (std::size_t k = 0; same && k < listOptions.size(); ++k)
        same = QFile::decodeName(raw.lists.*listOptions[k].second) == values[qsizetype(k)];
    for (qsizetype i = 0; same && i < positional.size(); ++i)
        same = QFile::decodeName(raw.positional[i]) == positional[i];
    if (!same) {
        raw = {};
        for (const QString &name : positional)
            raw.positional << QFile::encodeName(name);
        for (std::size_t k = 0; k < listOptions.size(); ++k)
            raw.lists.*listOptions[k].second = QFile::encodeName(values[qsizetype(k)]);
    }
    return raw;
}

// Why the output may not be replaced, or nullopt when it may. An empty file holds nothing
// to lose; any other file must already be a dictionary unless force is given.
std::optional<QString> outputProblem(const QByteArray &input, const OtherLists &lists, const QByteArray &output, bool force)
{
    if (const auto problem = DictionaryWriter::targetProblem(output))
        return kodrevina::writeReason(*problem);
    if (sameFile(input, output))
        return QStringLiteral("to je sam spisak reci");
    if (!lists.draw.isEmpty() && sameFile(lists.draw, output))
        return QStringLiteral("to je spisak za izvlacenje");
    if (!lists.shown.isEmpty() && sameFile(lists.shown, output))
        return QStringLiteral("to je spisak reci za prikaz");
    if (!lists.forms.isEmpty() && sameFile(lists.forms, output))
        return QStringLiteral("to je spisak oblika");
    // A journal or WAL of the old file would be read with the new one: first played into
    // the old file, whose shape tells only then.
    if (const auto problem = DictionaryWriter::settleSideFiles(output))
        return kodrevina::writeReason(*problem);
    struct stat existing {};
    if (::stat(output.constData(), &existing) != 0 || existing.st_size == 0 || force)
        return std::nullopt;
    if (auto problem = DictionaryWriter::shapeProblem(output))
        return QStringLiteral("postoji i nije recnik: %1 (--force ga ipak zamenjuje)").arg(kodrevina::writeReason(*problem));
    return std::nullopt;
}

// The list to fold, of words of any length, from the file or, for "-", standard input;
// the reason it cannot be read, or nullopt.
std::optional<QString> readAnyLength(const QByteArray &input, wordlist::WordList *list)
{
    if (input != "-")
        return wordlist::readFile(input, list, wordlist::Lengths::any);
    return wordlist::readOpen(STDIN_FILENO, QStringLiteral("standardni ulaz"), list, wordlist::Lengths::any);
}

// The words of the tables, and the others, merged, one a line on standard output, until the
// first write that fails. The tables and the other words are each sorted and distinct, and
// no word is in two of them: merged, they come out in byte order.
void printMerged(const DictionaryWriter::Tables &tables, const std::vector<std::string> &others)
{
    std::vector<std::string_view> next; // the first word not yet printed of each table
    std::vector<std::string_view> rest; // what follows it
    for (int n = DictionaryWriter::minLength; n <= DictionaryWriter::maxLength; ++n) {
        const std::string_view table = tables[std::size_t(n)];
        if (!table.empty()) {
            next.push_back(table.substr(0, std::size_t(n)));
            rest.push_back(table.substr(std::size_t(n)));
        }
    }
    // The table whose next word comes first, or next.size() when every table is done.
    const auto firstTable = [&next] {
        std::size_t smallest = next.size();
        for (std::size_t i = 0; i < next.size(); ++i) {
            if (!next[i].empty() && (smallest == next.size() || next[i] < next[smallest]))
                smallest = i;
        }
        return smallest;
    };
    std::size_t other = 0;
    for (;;) {
        const std::size_t smallest = firstTable();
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
        // Through stdio, which leaves errno saying why a write failed.
        if (std::fwrite(word.data(), 1, word.size(), stdout) != word.size() || std::fputc('\n', stdout) == EOF)
            break;
    }
}

// --fold: the builder's folding rule for other tools (tools/make-wordlist.py), so that it
// exists once. Prints the words of the list as the builder folds them, of any length,
// each once, sorted in byte order, one a line; the lines the builder would refuse for
// anything but their length are left out. No dictionary is written.
int printFolded(const QString &program, const QByteArray &input)
{
    QTextStream err(stderr);
    wordlist::WordList list;
    if (const auto error = readAnyLength(input, &list)) {
        err << program << ": " << wordlist::escaped(*error) << '\n';
        return 1;
    }
    std::vector<std::string> &others = list.otherLengths;
    std::sort(others.begin(), others.end());
    others.erase(std::unique(others.begin(), others.end()), others.end());
    printMerged(list.tables, others);
    if (std::ferror(stdout) || std::fflush(stdout) != 0) {
        const int error = errno;
        err << program << ": na standardni izlaz ne moze da se pise: " << kodrevina::systemReason(error) << '\n';
        return 1;
    }
    return 0;
}

// The tables the game draws from that hold no word, as "8, 10", or empty.
QString emptyDrawTables(const DictionaryWriter::Counts &counts)
{
    QStringList empty;
    for (int n = DictionaryWriter::firstDrawLength; n <= DictionaryWriter::maxLength; ++n) {
        if (counts[static_cast<std::size_t>(n)] == 0)
            empty << QString::number(n);
    }
    return empty.join(QStringLiteral(", "));
}

// Why the game would refuse a file whose tables of these lengths (as emptyDrawTables
// gives them) have no word to draw, in the game's own words.
QString refusal(const QString &lengths)
{
    return QStringLiteral("a igra izvlaci iz svake tabele od %1 do %2: odbila bi datoteku (\"%3\")")
        .arg(DictionaryWriter::firstDrawLength)
        .arg(DictionaryWriter::maxLength)
        .arg(kodrevina::dictionaryReason(kodrevina::DictionaryError::Reason::noWord, lengths.section(u',', 0, 0).toInt()));
}

// Reads the list (and the other lists named), says what was left out of
// them, and writes the dictionary, once they give the game what it needs; the exit status.
int writeDictionary(QTextStream &out, QTextStream &err, const QString &program, const QByteArray &input, const OtherLists &lists,
                    const QByteArray &output, bool force);

} // namespace

int main(int argc, char *argv[])
{
    QByteArrayList givenArguments;
    for (int i = 0; i < argc; ++i)
        givenArguments << QByteArray(argv[i]);
    QCoreApplication app(argc, argv);
    kodrevina::installSerbian(app);
    QCoreApplication::setApplicationName(QStringLiteral("kodrevina-builder"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KODREVINA_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString program = QCoreApplication::applicationName();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Od spiska reci pravi datoteku recnika za igru Kodrevina.\n"
        "\n"
        "Spisak je tekst u UTF-8, jedna rec u redu; prazni redovi i redovi koji pocinju\n"
        "znakom # se preskacu. Reci se svode na slova a-z (c, s i z sa znakom postaju c, s i z,\n"
        "a d s crtom postaje dj; velika slova isto tako); reci od 2 do 12 slova ulaze u recnik,\n"
        "a svaki drugi red se navodi s razlogom. Tabele od 8 do 12 slova moraju dobiti bar po\n"
        "jednu rec.\n"
        "\n"
        "Uz --draw racunar izvlaci samo reci iz SPISKA-ZA-IZVLACENJE, a igrac sme da odgovori\n"
        "bilo kojom reci iz spiska reci. Taj spisak je istog oblika; svaka njegova rec od 8 do 12\n"
        "slova mora biti i u spisku reci, reci drugih duzina se preskacu, a svaka duzina od\n"
        "8 do 12 mora dobiti bar jednu rec. Bez --draw racunar izvlaci svaku rec.\n"
        "\n"
        "Uz --shown igra pokazuje igracu samo reci iz SPISKA-ZA-PRIKAZ (medju najduzim recima, u\n"
        "--best, kao rec racunara) i zna kako se pisu sa znacima. Taj spisak je istog oblika, reci\n"
        "napisane kako se pisu; svaka mora biti i u spisku reci, a uz --draw i svaka rec za\n"
        "izvlacenje u njemu. Bez --shown igra pokazuje svaku rec.\n"
        "\n"
        "Uz --forms igra zna zasto odbija rec: SPISAK-OBLIKA ima u svakom redu oblik, tabulator i\n"
        "rec iz spiska reci ciji je to oblik, ili - za ime mesta ili osobe (knjige<TAB>knjiga,\n"
        "beograd<TAB>-). Oblik koji je i sam rec iz spiska se preskace, a od oblika koji se svode\n"
        "na isto ostaje prvi.\n"
        "\n"
        "Recnik se pise u skrivenu privremenu datoteku u folderu RECNIKA i tek gotov se\n"
        "preimenuje preko stare datoteke: neuspeo ili prekinut rad ostavlja staru datoteku\n"
        "kakva je bila, a signali INT, TERM, HUP, QUIT, PIPE i XFSZ brisu privremenu.\n"
        "RECNIK se odbija kad je to sam spisak reci ili koji od drugih spiskova, kad nije obicna\n"
        "datoteka (simbolicka veza, folder, FIFO, uredjaj) i kad je neprazna datoteka koja nije\n"
        "recnik (SQLite datoteka s tabelom nazvanom po duzini reci i kolonom Reci), osim uz\n"
        "--force. Zamenjena datoteka zadrzava prava pristupa, a vlasnika i grupu koliko sme.\n"
        "Dnevnik izmena stare datoteke (RECNIK-journal, RECNIK-wal) koji je ostavio prekinut\n"
        "program prvo se primeni na nju i ukloni; dok je drugi program drzi otvorenu, RECNIK se\n"
        "ne zamenjuje ni uz --force. Privremene datoteke prekinutog rada uklanja sledeci rad.\n"
        "\n"
        "Izlazni status: 0 upisano, 1 odbijeno ili neuspelo (stara datoteka ostaje kakva je\n"
        "bila), 2 pogresna komandna linija."));
    // Qt's help option would offer --help-all, with Qt's own options (its QML debugger's,
    // in English): the builder has none a user needs, so both print the builder's help.
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Prikazuje pomoc za opcije komandne linije."));
    parser.addOption(helpOption);
    QCommandLineOption helpAllOption(QStringLiteral("help-all"));
    helpAllOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(helpAllOption);
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption forceOption(QStringLiteral("force"),
                                         QStringLiteral("Zamenjuje RECNIK i kad je to datoteka koja nije recnik."));
    parser.addOption(forceOption);
    const QCommandLineOption drawOption(QStringLiteral("draw"),
                                        QStringLiteral("Racunar izvlaci samo reci iz ovog spiska (istog oblika kao spisak "
                                                       "reci); bez ove opcije izvlaci svaku rec."),
                                        QStringLiteral("SPISAK-ZA-IZVLACENJE"));
    parser.addOption(drawOption);
    const QCommandLineOption shownOption(QStringLiteral("shown"),
                                         QStringLiteral("Igra pokazuje samo reci iz ovog spiska, napisane kako se pisu; "
                                                        "bez ove opcije pokazuje svaku rec."),
                                         QStringLiteral("SPISAK-ZA-PRIKAZ"));
    parser.addOption(shownOption);
    const QCommandLineOption formsOption(QStringLiteral("forms"),
                                         QStringLiteral("Oblici reci i imena iz ovog spiska, da igra kaze zasto odbija rec."),
                                         QStringLiteral("SPISAK-OBLIKA"));
    parser.addOption(formsOption);
    const QCommandLineOption foldOption(QStringLiteral("fold"),
                                        QStringLiteral("Ne pise recnik: ispisuje reci iz SPISKA-RECI (- za standardni ulaz) "
                                                       "svedene kao sto ih svodi pravljenje recnika, svih duzina, svaku "
                                                       "jednom, poredjane po bajtovima, jednu u redu; redovi odbijeni iz "
                                                       "drugog razloga osim duzine se izostavljaju."));
    parser.addOption(foldOption);
    parser.addPositionalArgument(QStringLiteral("SPISAK-RECI"), QStringLiteral("Spisak reci koji se cita."),
                                 QStringLiteral("SPISAK-RECI"));
    parser.addPositionalArgument(QStringLiteral("RECNIK"), QStringLiteral("Datoteka recnika koja se pise."),
                                 QStringLiteral("RECNIK"));

    // Every name and argument is printed escaped, as the left-out lines are: a file name
    // may hold escape sequences for the terminal.
    auto usageError = [&](const QString &message) {
        err << program << ": " << wordlist::escaped(message) << "\n\n" << parser.helpText();
        return 2;
    };
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    // A text not all written (a full disk, a closed pipe) is a failure.
    const auto printed = [&](const QString &text) {
        const QByteArray bytes = text.toLocal8Bit();
        if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) == std::size_t(bytes.size())
            && std::fflush(stdout) == 0)
            return 0;
        const int error = errno;
        err << program << ": na standardni izlaz ne moze da se pise: " << kodrevina::systemReason(error) << '\n';
        return 1;
    };
    if (parser.isSet(helpOption) || parser.isSet(helpAllOption))
        return printed(parser.helpText());
    if (parser.isSet(versionOption))
        return printed(program + QLatin1Char(' ') + QCoreApplication::applicationVersion() + QLatin1Char('\n'));
    const QStringList arguments = parser.positionalArguments();
    const FileArguments files
        = fileArguments(givenArguments, arguments, {parser.value(drawOption), parser.value(shownOption), parser.value(formsOption)});
    if (parser.isSet(foldOption)) {
        if (arguments.size() != 1 || arguments.at(0).isEmpty() || parser.isSet(forceOption) || parser.isSet(drawOption)
            || parser.isSet(shownOption) || parser.isSet(formsOption))
            return usageError(QStringLiteral("--fold trazi jedan spisak reci i nijednu drugu opciju"));
        return printFolded(program, files.positional.at(0));
    }
    if (arguments.size() != 2)
        return usageError(QStringLiteral("ocekuju se 2 argumenta, spisak reci i datoteka recnika, a dato je %1").arg(arguments.size()));
    if (arguments.at(0).isEmpty() || arguments.at(1).isEmpty())
        return usageError(QStringLiteral("ime spiska reci i ime datoteke recnika ne mogu biti prazni"));
    for (const auto &[option, list] : {std::pair{&drawOption, &files.lists.draw}, {&shownOption, &files.lists.shown},
                                       {&formsOption, &files.lists.forms}}) {
        const QString name = option->names().first();
        if (parser.values(*option).size() > 1)
            return usageError(QStringLiteral("--%1 je zadat vise puta").arg(name));
        if (parser.isSet(*option) && list->isEmpty())
            return usageError(QStringLiteral("--%1 trazi ime datoteke").arg(name));
    }
    return writeDictionary(out, err, program, files.positional.at(0), files.lists, files.positional.at(1),
                           parser.isSet(forceOption));
}

namespace {

// The word list, read from input, with words for every table the game draws from. Says on
// err what was left out of it; nullopt when it cannot be read or used, once said why
// (naming the dictionary not written as shownOutput).
std::optional<wordlist::WordList> readWordList(QTextStream &err, const QString &program, const QByteArray &input,
                                               const QString &shownOutput)
{
    wordlist::WordList list;
    if (const auto error = wordlist::readFile(input, &list)) {
        err << program << ": " << wordlist::escaped(*error) << '\n';
        return std::nullopt;
    }
    for (const QString &message : wordlist::leftOutMessages(list, QFile::decodeName(input)))
        err << message << '\n';
    const QString shownInput = wordlist::escaped(QFile::decodeName(input));
    if (list.wordCount() == 0) {
        err << program << ": " << shownInput << " nema nijednu rec od " << DictionaryWriter::minLength << " do "
            << DictionaryWriter::maxLength << " slova; " << shownOutput << " nije upisan\n";
        return std::nullopt;
    }
    // The game would refuse the file; better said now, by the game's own words.
    if (const QString empty = emptyDrawTables(DictionaryWriter::counts(list.tables)); !empty.isEmpty()) {
        err << program << ": " << shownInput << " nema nijednu rec od " << empty << " slova, " << refusal(empty) << "; "
            << shownOutput << " nije upisan\n";
        return std::nullopt;
    }
    return list;
}

// What a list beside the word list is read against, and how the messages name the files.
struct Reading {
    QTextStream &err;
    const QString &program;
    const wordlist::WordList &list; // the word list, read
    const QString &shownInput;      // its name as the messages show it
    const QString &shownOutput;     // the dictionary's
};

// The draw list: words of the list, each table the game draws from given some. Says on err
// what was left out of it; nullopt when it cannot be read or used, once said why.
std::optional<wordlist::WordList> readDrawList(const Reading &reading, const QByteArray &drawInput)
{
    QTextStream &err = reading.err;
    wordlist::WordList drawList;
    if (const auto error = wordlist::readFile(drawInput, &drawList, wordlist::Lengths::game, wordlist::LineNumbers::kept)) {
        err << reading.program << ": " << wordlist::escaped(*error) << '\n';
        return std::nullopt;
    }
    for (const QString &message : wordlist::leftOutMessages(drawList, QFile::decodeName(drawInput)))
        err << message << '\n';
    const QString shownDraw = wordlist::escaped(QFile::decodeName(drawInput));
    if (const auto missing = wordlist::firstMissing(drawList, reading.list.tables)) {
        err << shownDraw << ':' << missing->line << ": rec za izvlacenje \"" << missing->word << "\" nije u spisku reci "
            << reading.shownInput << "; " << reading.shownOutput << " nije upisan\n";
        return std::nullopt;
    }
    if (const QString empty = emptyDrawTables(DictionaryWriter::counts(drawList.tables)); !empty.isEmpty()) {
        err << reading.program << ": spisak za izvlacenje " << shownDraw << " nema nijednu rec od " << empty << " slova, "
            << refusal(empty) << "; " << reading.shownOutput << " nije upisan\n";
        return std::nullopt;
    }
    return drawList;
}

// The words that may be shown: words of the list, the words to draw (drawList, if any, read
// from drawInput) among them. Says on err what was left out; nullopt when the list cannot be
// read or used, once said why.
std::optional<wordlist::ShownList> readShownList(const Reading &reading, const QByteArray &shownInput,
                                                 const wordlist::WordList *drawList, const QByteArray &drawInput)
{
    QTextStream &err = reading.err;
    wordlist::ShownList shown;
    if (const auto error = wordlist::readShown(shownInput, &shown)) {
        err << reading.program << ": " << wordlist::escaped(*error) << '\n';
        return std::nullopt;
    }
    for (const QString &message : wordlist::leftOutMessages(shown.list, QFile::decodeName(shownInput)))
        err << message << '\n';
    const QString shownList = wordlist::escaped(QFile::decodeName(shownInput));
    if (const auto missing = wordlist::firstMissing(shown.list, reading.list.tables, DictionaryWriter::minLength)) {
        err << shownList << ':' << missing->line << ": rec za prikaz \"" << missing->word << "\" nije u spisku reci "
            << reading.shownInput << "; " << reading.shownOutput << " nije upisan\n";
        return std::nullopt;
    }
    if (const auto missing = drawList ? wordlist::firstMissing(*drawList, shown.list.tables) : std::nullopt) {
        err << wordlist::escaped(QFile::decodeName(drawInput)) << ':' << missing->line << ": rec za izvlacenje \"" << missing->word
            << "\" nije u spisku za prikaz " << shownList << "; " << reading.shownOutput << " nije upisan\n";
        return std::nullopt;
    }
    return shown;
}

// The forms, checked against the words of the list. Says on err what was left out; nullopt
// when the list cannot be read, once said why.
std::optional<wordlist::FormsList> readFormsList(const Reading &reading, const QByteArray &formsInput)
{
    wordlist::FormsList forms;
    if (const auto error = wordlist::readForms(formsInput, reading.list.tables, &forms)) {
        reading.err << reading.program << ": " << wordlist::escaped(*error) << '\n';
        return std::nullopt;
    }
    for (const QString &message : forms.leftOut)
        reading.err << message << '\n';
    return forms;
}

// What was read of the lists beside the word list, after the word list's own summary.
void printOtherSummaries(QTextStream &out, const wordlist::ShownList *shown, const wordlist::FormsList *forms)
{
    if (shown)
        out << "Spisak za prikaz: procitano redova: " << shown->list.lines << " (praznih ili komentara: " << shown->list.ignored
            << "), reci za prikaz: " << shown->spellings.size() << ".\n";
    if (forms) {
        qsizetype leftOut = 0;
        for (const auto &[reason, count] : forms->leftOutCounts)
            leftOut += count;
        out << "Spisak oblika: procitano redova: " << forms->lines << " (praznih ili komentara: " << forms->ignored << ").\n"
            << "  Oblici: " << forms->forms.size() << ", od toga imena: " << forms->names << '\n'
            << "  Preskoceni jer su i sami reci: " << forms->words << ", jer se svode na raniji oblik: " << forms->repeated << '\n'
            << "  Izostavljeni redovi: " << leftOut << '\n';
    }
}

int writeDictionary(QTextStream &out, QTextStream &err, const QString &program, const QByteArray &input, const OtherLists &lists,
                    const QByteArray &output, bool force)
{
    const QString shownInput = wordlist::escaped(QFile::decodeName(input));
    const QString shownOutput = wordlist::escaped(QFile::decodeName(output));
    auto notWritten = [&](const QString &reason) {
        err << program << ": recnik " << shownOutput << " nije upisan: " << wordlist::escaped(reason) << '\n';
        return 1;
    };

    // Checked before the lists are read, which may take a while.
    if (const auto problem = outputProblem(input, lists, output, force))
        return notWritten(*problem);

    const std::optional<wordlist::WordList> words = readWordList(err, program, input, shownOutput);
    if (!words)
        return 1;
    const wordlist::WordList &list = *words;
    const DictionaryWriter::Counts counts = DictionaryWriter::counts(list.tables);
    const Reading reading{err, program, list, shownInput, shownOutput};
    std::optional<wordlist::WordList> drawList;
    if (!lists.draw.isEmpty()) {
        drawList = readDrawList(reading, lists.draw);
        if (!drawList)
            return 1;
    }
    std::optional<wordlist::ShownList> shown;
    if (!lists.shown.isEmpty()) {
        shown = readShownList(reading, lists.shown, drawList ? &*drawList : nullptr, lists.draw);
        if (!shown)
            return 1;
    }
    std::optional<wordlist::FormsList> forms;
    if (!lists.forms.isEmpty()) {
        forms = readFormsList(reading, lists.forms);
        if (!forms)
            return 1;
    }
    err.flush();

    // A signal now removes the temporary file instead of leaving it beside the output.
    DictionaryWriter::removeTemporaryOnSignals();
    std::optional<kodrevina::WriteError> warning;
    const DictionaryWriter::Knowledge knowledge{shown ? &shown->spellings : nullptr, forms ? &forms->forms : nullptr};
    if (const auto error = DictionaryWriter::writeTables(output, list.tables, drawList ? &drawList->tables : nullptr, &warning,
                                                         knowledge))
        return notWritten(kodrevina::writeMessage(*error));
    const DictionaryWriter::Counts drawable = drawList ? DictionaryWriter::counts(drawList->tables) : counts;
    out << wordlist::summary(list, counts, drawable, drawList ? &*drawList : nullptr);
    printOtherSummaries(out, shown ? &*shown : nullptr, forms ? &*forms : nullptr);
    out << "Recnik je upisan u " << shownOutput << ".\n";
    if (warning) {
        err << program << ": " << wordlist::escaped(kodrevina::writeMessage(*warning)) << '\n';
        return 1;
    }
    return 0;
}

} // namespace
