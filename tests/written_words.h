#pragma once

// Dictionary files the game's own writer makes from a few words, for the tests: the words
// read as the builder reads a word list, then written as the builder writes it.

#include "dictionary_writer.h"
#include "messages.h"
#include "wordlist.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>

namespace testing {

// The words as the builder's word list, or nullopt when one would be left out for anything
// but coming twice.
inline std::optional<kodrevina::wordlist::WordList> listOf(const QStringList &words)
{
    using kodrevina::wordlist::Reason;
    kodrevina::wordlist::WordList list = kodrevina::wordlist::parse(words.join(QLatin1Char('\n')).toUtf8());
    for (std::size_t reason = 0; reason < kodrevina::wordlist::reasonCount; ++reason) {
        if (reason != std::size_t(Reason::Duplicate) && list.leftOutCounts[reason] != 0)
            return std::nullopt;
    }
    return list;
}

// Writes words, of which those in drawable may be drawn (all of them without it), and what
// knowledge holds beyond them. Returns the writer's error text, or nullopt when the file is
// written.
inline std::optional<QString> writeWords(const QString &path, const QStringList &words,
                                         const std::optional<QStringList> &drawable = std::nullopt,
                                         const kodrevina::DictionaryWriter::Knowledge &knowledge = {})
{
    const auto list = listOf(words);
    const auto drawn = drawable ? listOf(*drawable) : std::nullopt;
    if (!list || (drawable && !drawn))
        return QStringLiteral("a word that is not 2 to 12 letters a-z");
    if (const auto error = kodrevina::DictionaryWriter::writeTables(QFile::encodeName(path), list->tables,
                                                                    drawn ? &drawn->tables : nullptr, nullptr, knowledge))
        return kodrevina::writeMessage(*error);
    return std::nullopt;
}

} // namespace testing
