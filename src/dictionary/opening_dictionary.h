#pragma once

#include "sql_dictionary.h"

#include <QByteArray>

#include <exception>
#include <future>
#include <memory>

namespace kodrevina {

// A dictionary file opened and checked on a thread of its own, so that the program can go
// on meanwhile (building its window). wait() hands over the outcome: the open dictionary,
// or the WordSourceError opening threw. Every lookup waits first. Without a thread to
// spare, the file is opened at the first wait().
class OpeningDictionary final : public WordSource {
public:
    // path as the file system spells it (QFile::encodeName).
    explicit OpeningDictionary(const QByteArray &path);

    // Waits until the file is open and checked; throws what opening threw, as often as it
    // is called.
    SqlDictionary &wait();

    int count(int length) override { return wait().count(length); }
    std::string wordAt(int length, int k) override { return wait().wordAt(length, k); }
    bool contains(std::string_view candidate) override { return wait().contains(candidate); }

private:
    std::future<std::unique_ptr<SqlDictionary>> opening_;
    std::unique_ptr<SqlDictionary> dictionary_;
    std::exception_ptr failure_;
};

} // namespace kodrevina
