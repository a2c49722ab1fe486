#pragma once

// The solver's answer as a list a test can compare and print.

#include <QStringList>

#include <string_view>
#include <vector>

namespace testing {

inline QStringList listed(const std::vector<std::string_view> &words)
{
    QStringList result;
    for (const std::string_view word : words)
        result << QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size()));
    return result;
}

} // namespace testing
