#pragma once

// The words a set of letters makes as a list a test can compare and print.

#include <QStringList>

#include <string>
#include <vector>

namespace testing {

inline QStringList listed(const std::vector<std::string> &words)
{
    QStringList result;
    for (const std::string &word : words)
        result << QString::fromStdString(word);
    return result;
}

} // namespace testing
