#pragma once

// Opening a dictionary in a test: the file's problem as the player's text instead of an
// exception, so a test can assert on it or print it.

#include "dictionary.h"
#include "dictionary_location.h"
#include "messages.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <memory>
#include <future>
#include <string>

namespace testing {

// How long a test waits for a dictionary's reading thread, the shipped dictionary under
// AddressSanitizer on a loaded machine included.
inline constexpr std::chrono::seconds readingBound{10};

// Opens the file as Dictionary::open does and waits until it is read, as waitOpened() does,
// but a reading that does not end in readingBound ends the test instead of hanging it: a
// dictionary whose thread is stuck cannot even be closed.
inline std::unique_ptr<kodrevina::Dictionary> openAndWait(const std::string &path)
{
    auto read = std::make_shared<std::promise<void>>();
    std::future<void> done = read->get_future();
    auto dictionary = kodrevina::Dictionary::open(path, [read] { read->set_value(); });
    if (done.wait_for(readingBound) != std::future_status::ready)
        qFatal("the dictionary %s was not read within %lld s", path.c_str(), static_cast<long long>(readingBound.count()));
    dictionary->waitOpened();
    return dictionary;
}

// problem: the player's message; detail: what SQLite or the system said, kept out of it.
template <typename Open> auto tryOpening(const Open &open, QString *problem, QString *detail = nullptr) -> decltype(open())
{
    try {
        return open();
    } catch (const kodrevina::WordSourceError &error) {
        if (problem)
            *problem = kodrevina::dictionaryMessage(error);
        if (detail)
            *detail = kodrevina::dictionaryDetail(error);
        return nullptr;
    }
}

// The file opened and waited for (at most readingBound) until it is read and checked.
inline std::unique_ptr<kodrevina::Dictionary> openFile(const QString &path, QString *problem = nullptr)
{
    return tryOpening(
        [&] {
            return openAndWait(QFile::encodeName(path).toStdString());
        },
        problem);
}

// Found and opened as the program opens it: on a thread of its own, waited for.
inline std::unique_ptr<kodrevina::WordSource> openFound(const QString &programFolder, QString *problem = nullptr,
                                                        QString *detail = nullptr)
{
    return tryOpening(
        [&]() -> std::unique_ptr<kodrevina::WordSource> {
            return openAndWait(kodrevina::findDictionary(QFile::encodeName(programFolder)).toStdString());
        },
        problem, detail);
}

// A program folder as the file system spells it, which need not be valid text.
inline std::unique_ptr<kodrevina::Dictionary> openFoundEncoded(const QByteArray &programFolder, QString *problem = nullptr)
{
    return tryOpening([&] { return kodrevina::openDictionary(programFolder); }, problem);
}

// The player's text for an error.
inline QString messageOf(const kodrevina::WordSourceError &error) { return kodrevina::dictionaryMessage(error); }

} // namespace testing
