#pragma once

// The background reading of a dictionary file: checked, then each table read once into
// memory, on a thread of its own, while the program goes on.

#include "length_words.h"
#include "schema.h"
#include "sealed_draw.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace kodrevina::dictionary {

class WordLoader {
public:
    // Starts checking the file at path (bytes, as the file system spells them); its tables
    // are read as they are waited for, needed for a draw or asked for by readRest(). Without a
    // thread to spare, the whole reading happens at the first wait.
    explicit WordLoader(std::string path);
    // Stops the reading where it is and waits for the thread to end.
    ~WordLoader();
    WordLoader(const WordLoader &) = delete;
    WordLoader &operator=(const WordLoader &) = delete;

    // Waits until the file is checked; throws the WordSourceError that opening it threw (or,
    // later, changedWhileRead), as often as it is called.
    void waitOpened();
    // Waits for the words of this length (2 to 12), which are read now unless they are
    // read already; throws what opening or reading that table threw. A length without a
    // table has no words. A table is read only once it is waited for or asked for.
    const LengthWords &wait(int length);
    // The words of this length when they are read already, else nullptr; never waits, but
    // throws what wait() would.
    const LengthWords *ifRead(int length);
    // The draw from the file's rows, when the file bears the writer's seal and its tables
    // 8 to 12 are not all read yet; else nullptr. Call after waitOpened().
    std::shared_ptr<SealedDraw> sealedDraw();
    // Has the words of this length, the next game's, read after those already asked for,
    // unless the file bears the writer's seal: then the draw takes its word from the table's
    // rows, and the words wait until they are asked for. Returns at once.
    void readForDraw(int length);
    // Has every table not read yet read in the background, after those already asked for:
    // those a game draws from first.
    void readRest();

    const std::string &path() const { return path_; }

private:
    struct Slot {
        bool done = false;
        LengthWords words;
        std::exception_ptr error;
    };

    void run();
    void load();
    int nextLength(const std::array<bool, schema::lastLength + 1> &taken);
    void want(int length);
    void finishOpening(std::exception_ptr error);
    void runHereIfNoThread();

    std::string path_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool opened_ = false;
    std::exception_ptr openingError_;
    std::shared_ptr<SealedDraw> sealed_;
    // The length readForDraw() asked for before the file was opened; 0 when none.
    int drawAhead_ = 0;
    std::array<Slot, schema::lastLength + 1> slots_;
    // The lengths callers wait for or ask for, read in that order.
    std::array<int, schema::lastLength + 1> wanted_{};
    int wantedCount_ = 0;
    std::atomic<bool> stopping_{false};
    bool threadless_ = false;
    bool readAll_ = false;
    std::thread thread_;
};

} // namespace kodrevina::dictionary
