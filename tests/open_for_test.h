#pragma once

// Opening a dictionary in a test: the file's problem as text instead of an exception, so a
// test can assert on it or print it.

#include "dictionary_location.h"
#include "opening_dictionary.h"
#include "sql_dictionary.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

namespace testing {

// problem: the player's message; detail: what SQLite or the system said, kept out of it.
template <typename Open> auto tryOpening(const Open &open, QString *problem, QString *detail = nullptr) -> decltype(open())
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

// Found and opened as the program opens it: on a thread of its own, waited for.
inline std::unique_ptr<kodrevina::WordSource> openFound(const QString &programFolder, QString *problem = nullptr,
                                                        QString *detail = nullptr)
{
    return tryOpening(
        [&]() -> std::unique_ptr<kodrevina::WordSource> {
            auto opening = std::make_unique<kodrevina::OpeningDictionary>(
                kodrevina::findDictionary(QFile::encodeName(programFolder)));
            opening->wait();
            return opening;
        },
        problem, detail);
}

// A program folder as the file system spells it, which need not be valid text.
inline std::unique_ptr<kodrevina::SqlDictionary> openFoundEncoded(const QByteArray &programFolder, QString *problem = nullptr)
{
    return tryOpening([&] { return kodrevina::openDictionary(programFolder); }, problem);
}

} // namespace testing
