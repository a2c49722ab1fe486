#pragma once

#include "dictionary_error.h"
#include "length_words.h"
#include "schema.h"
#include "text_pairs.h"

#include <array>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>

namespace kodrevina {

// A dictionary file, read whole into memory: one table per word length, named by the length,
// with a column Reci and, in the tables 8 to 12, optionally a column Izvlaci saying which
// words may be drawn; optionally a column Prikaz in any table and a table Oblici (schema.h).
// Opening starts one thread that reads every table read-only in one transaction, a
// consistent state of the file whatever another program writes to it, and closes it; only
// the forms are looked up in it later, one at a time, and nothing is written to it. The
// words come first; the spellings, which only a verdict and a reader need, follow on the
// same thread.
class Dictionary final : public WordSource {
public:
    static constexpr int firstDrawLength = schema::firstDrawLength;
    static constexpr int lastDrawLength = schema::lastLength;

    // path: bytes, as the file system spells them. Throws nothing: what is wrong with the
    // file is thrown by waitOpened() and by every member after it. whenRead, when given, runs
    // on the reading thread once the words are read or failed to be (with no thread to
    // spare, the file is read, and whenRead run, before open returns).
    static std::unique_ptr<Dictionary> open(const std::string &path, std::function<void()> whenRead = {})
    {
        auto dictionary = named(path);
        dictionary->read(std::move(whenRead));
        return dictionary;
    }
    // The same in two steps, for a program that has something to do before the reading
    // starts: the dictionary of that file, unread, and the start of its reading, once,
    // before any other member is called.
    static std::unique_ptr<Dictionary> named(const std::string &path);
    void read(std::function<void()> whenRead = {});
    // Stops the reading where it is and waits for the thread to end.
    ~Dictionary() override;

    // Waits until the file is read, the spellings too, and closed; throws DictionaryError
    // saying what is wrong with it.
    void waitOpened()
    {
        tables();
        notes();
    }

    int count(int length) override;
    std::string wordAt(int length, int k) override;
    bool contains(std::string_view candidate) override;
    // The rows as a lookup sees them (LengthWords::forEachRun), in the words in memory: of a
    // table with a column Prikaz, only those that may be shown.
    void visitWords(const std::function<void(std::string_view rows, std::size_t length)> &visit) override;
    // From the table Oblici, looked up in the file as it now is; NoKnowledge when it has none
    // or cannot be read.
    WordNote noteOn(std::string_view word) override;
    // From the column Prikaz, of a word that may be shown.
    std::string spelling(std::string_view word) override;

    // The words of a length 2 to 12 (none for a length without a table); throws as count() does.
    const dictionary::LengthWords &words(int length) { return tables()[static_cast<std::size_t>(length)]; }

    // The file as it was named, absolute (bytes).
    const std::string &path() const { return path_; }

    using Tables = std::array<dictionary::LengthWords, schema::lastLength + 1>;

    // The spellings of the words that may be shown.
    struct Notes {
        std::array<bool, schema::lastLength + 1> spelt{}; // by length, whether the table has a column Prikaz
        bool spellingsRead = false;
        dictionary::TextPairs spellings; // upper-cased word -> spelling (UTF-8, as stored), where it is other than the word
    };

private:
    explicit Dictionary(std::string path) : path_(std::move(path)) {}
    const Tables &tables() const { return tables_.get(); }
    const Notes &notes() const { return notes_.get(); }

    std::string path_;
    std::atomic<bool> stopping_{false};
    std::shared_future<Tables> tables_;
    std::shared_future<Notes> notes_;
    std::future<void> reading_;
};

} // namespace kodrevina
