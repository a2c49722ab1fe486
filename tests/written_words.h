#pragma once

// Dictionary files the game's own writer makes from a few words, for the tests: the words
// sorted into the writer's tables as the builder sorts a word list.

#include "dictionary_writer.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <set>
#include <string>

namespace testing {

// The words as the writer's tables, or nullopt when one is not 2 to 12 letters a-z or A-Z.
inline std::optional<kodrevina::DictionaryWriter::Tables> tablesOf(const QStringList &words)
{
    using Writer = kodrevina::DictionaryWriter;
    std::array<std::set<std::string>, Writer::maxLength + 1> byLength;
    for (const QString &word : words) {
        const std::string bytes = word.toStdString();
        if (word.size() < Writer::minLength || word.size() > Writer::maxLength || qsizetype(bytes.size()) != word.size())
            return std::nullopt;
        for (const char c : bytes) {
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
                return std::nullopt;
        }
        byLength[bytes.size()].insert(bytes);
    }
    Writer::Tables tables;
    for (std::size_t n = 0; n < byLength.size(); ++n) {
        for (const std::string &word : byLength[n])
            tables[n] += word;
    }
    return tables;
}

// Writes words, of which those in drawable may be drawn (all of them without it). Returns
// the writer's error text, or nullopt when the file is written.
inline std::optional<QString> writeWords(const QString &path, const QStringList &words,
                                         const std::optional<QStringList> &drawable = std::nullopt)
{
    const auto tables = tablesOf(words);
    const auto drawn = drawable ? tablesOf(*drawable) : std::nullopt;
    if (!tables || (drawable && !drawn))
        return QStringLiteral("a word that is not 2 to 12 letters a-z");
    return kodrevina::DictionaryWriter::writeTables(path, *tables, drawn ? &*drawn : nullptr);
}

} // namespace testing
