#pragma once

// Opening a dictionary in a test: the file's problem as text instead of an exception, so a
// test can assert on it or print it.

#include "dictionary_location.h"
#include "sql_dictionary.h"

#include <QString>

#include <functional>
#include <memory>

namespace testing {

inline std::unique_ptr<kodrevina::SqlDictionary> tryOpening(const std::function<std::unique_ptr<kodrevina::SqlDictionary>()> &open,
                                                            QString *problem)
{
    try {
        return open();
    } catch (const kodrevina::WordSourceError &error) {
        if (problem)
            *problem = QString::fromStdString(error.what());
        return nullptr;
    }
}

inline std::unique_ptr<kodrevina::SqlDictionary> openFile(const QString &path, QString *problem = nullptr)
{
    return tryOpening([&] { return kodrevina::SqlDictionary::open(path); }, problem);
}

inline std::unique_ptr<kodrevina::SqlDictionary> openFound(const QString &programFolder, QString *problem = nullptr)
{
    return tryOpening([&] { return kodrevina::openDictionary(programFolder); }, problem);
}

} // namespace testing
