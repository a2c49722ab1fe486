#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace kodrevina {

// Writes a dictionary file: one table per word length 2 to 12, named by the length,
// with a text column Reci of distinct words, and the indexes that make drawing and
// lookups fast. The file is written beside the target and renamed over it only when
// complete, so a failed write never leaves a half-written file where the old one stood.
class DictionaryWriter {
public:
    static constexpr int minLength = 2;
    static constexpr int maxLength = 12;

    // Words per table, indexed by length (entries below minLength stay 0).
    using Counts = std::array<int, maxLength + 1>;

    // words: already folded to the game's alphabet; each must be minLength to maxLength
    // characters long. Duplicates are stored once. Returns an error text on failure.
    static std::optional<QString> write(const QString &path, const QStringList &words,
                                        Counts *counts = nullptr);
};

} // namespace kodrevina
