// kodrevina-builder: turns a word list into the game's dictionary file.
//
//   kodrevina-builder <word-list.txt> <output.mdb>
//
// Exit status: 0 when the dictionary was written, 1 when the list cannot be read,
// holds no usable word or the dictionary cannot be written (an existing file is then
// left as it was), 2 for a wrong command line.

#include "dictionary_writer.h"
#include "wordlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>

using kodrevina::DictionaryWriter;
namespace wordlist = kodrevina::wordlist;

int main(int argc, char *argv[])
{
    // Qt SQL finds its SQLite driver through the application object.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString program = QStringLiteral("kodrevina-builder");

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        err << "usage: " << program << " <word-list.txt> <output.mdb>\n";
        return 2;
    }
    const QString input = QDir::toNativeSeparators(arguments.at(1));
    const QString output = QDir::toNativeSeparators(arguments.at(2));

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

    DictionaryWriter::Counts counts{};
    if (const auto error = DictionaryWriter::write(output, list.words, &counts)) {
        err << program << ": the dictionary " << output << " was not written: " << *error << '\n';
        return 1;
    }
    out << wordlist::summary(list, counts) << "Written to " << output << ".\n";
    return 0;
}
