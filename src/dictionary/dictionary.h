#pragma once

#include "word_loader.h"
#include "word_source.h"

#include <memory>
#include <string>

namespace kodrevina {

class Solver;

// A dictionary file, read once into memory: one table per word length, named by the length,
// with a column Reci. Opening starts a thread that checks the file, then reads each table
// once, when it is first waited for (a draw or a lookup waits only for its own length) or
// asked for by readFirst() or readRest(). A file that bears the writer's seal is drawn from
// before its tables are read, a row for each draw; the table read later must hold what the
// seal vouched for, or it is refused (tableUnreadable). The file is checked and read through one
// descriptor, so a file replaced or deleted during play changes no answer; one rewritten in
// place before all its tables are read is refused (changedWhileRead) rather than mixed. Nothing is ever
// written, nor any file created beside it.
class Dictionary final : public WordSource {
public:
    static constexpr int firstDrawLength = schema::firstDrawLength;
    static constexpr int lastDrawLength = schema::lastLength;

    // path: bytes, as the file system spells them. Throws nothing: what is wrong with the
    // file is thrown by waitOpened() and by every member after it.
    static std::unique_ptr<Dictionary> open(const std::string &path);

    // Waits until the file is read and checked; throws WordSourceError naming the file and
    // what is wrong with it.
    void waitOpened() { loader_.waitOpened(); }

    int count(int length) override;
    std::string wordAt(int length, int k) override;
    bool contains(std::string_view candidate) override;

    // Has the words of this length read next (the first game's, drawn ahead), unless the
    // file's seal lets the draw do without them; returns at once.
    void readFirst(int length) { loader_.readForDraw(length); }
    // Has the words of every length read in the background, so that no later call waits
    // for them; returns at once.
    void readRest() { loader_.readRest(); }

    // Every word, for the round's best words: waits for all lengths, throws what reading
    // any of them threw. May run on any thread, beside the other members.
    std::shared_ptr<const Solver> makeSolver();

    // The words of a length 2 to 12 as read, waited for; throws as count() does.
    const dictionary::LengthWords &words(int length) { return loader_.wait(length); }

    // The file as it was named, absolute (bytes).
    const std::string &path() const { return loader_.path(); }

private:
    explicit Dictionary(std::string path) : loader_(std::move(path)) {}

    dictionary::WordLoader loader_;
};

} // namespace kodrevina
