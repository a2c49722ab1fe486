#pragma once

// Opening a dictionary in a test: the file's problem as text instead of an exception, so a
// test can assert on it or print it.

#include "dictionary_location.h"
#include "sql_dictionary.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace testing {

// problem: the player's message; detail: what SQLite or the system said, kept out of it.
inline std::unique_ptr<kodrevina::SqlDictionary> tryOpening(const std::function<std::unique_ptr<kodrevina::SqlDictionary>()> &open,
                                                            QString *problem, QString *detail = nullptr)
{
    try {
        return open();
    } catch (const kodrevina::WordSourceError &error) {
        if (problem)
            *problem = QString::fromStdString(error.what());
        if (detail)
            *detail = QString::fromStdString(error.detail());
        return nullptr;
    }
}

inline std::unique_ptr<kodrevina::SqlDictionary> openFile(const QString &path, QString *problem = nullptr)
{
    return tryOpening([&] { return kodrevina::SqlDictionary::open(path); }, problem);
}

inline std::unique_ptr<kodrevina::SqlDictionary> openFound(const QString &programFolder, QString *problem = nullptr,
                                                           QString *detail = nullptr)
{
    return tryOpening([&] { return kodrevina::openDictionary(programFolder); }, problem, detail);
}

// A program folder as the file system spells it, which need not be valid text.
inline std::unique_ptr<kodrevina::SqlDictionary> openFoundEncoded(const QByteArray &programFolder, QString *problem = nullptr)
{
    return tryOpening([&] { return kodrevina::openDictionary(programFolder); }, problem);
}

} // namespace testing
