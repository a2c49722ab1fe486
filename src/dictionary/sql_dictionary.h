#pragma once

#include "word_source.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

namespace kodrevina {

Q_DECLARE_LOGGING_CATEGORY(lcDictionary)

// The player's message for a file that cannot be played with: it names the file and says why.
QString unusableDictionaryMessage(const QString &path, const QString &reason);
// The reason given for a table the game draws from that holds no word it can draw.
QString noWordReason(int length);

// The dictionary file read through SQLite: one table per word length, named by the length,
// a text column Reci. The file is opened read-only and is never written, nor is any file
// created beside it.
//
// Opening checks only what is needed before a game can start, each at a cost that does not
// grow with the tables: the file is a plain one that no other program is changing or has
// left half-changed, it is a whole database, and every table a game draws from exists and
// holds a drawable word. A length's drawable words are read into memory before a game first
// draws that length (in the order of the draw index where there is one): by default a
// thread of the dictionary's own reads all five lengths from the moment the file is opened,
// on a connection of its own and at the lowest priority, while the program goes on to build
// its window. A draw takes what the thread has read; it waits a little for a length the
// thread is reading, and reads a length the thread has not (yet) read itself. What the
// thread found wrong with a length fails the first draw of that length, as the draw's own
// read would. How a length's words are looked up is settled when the first word of that
// length is looked up. The checks at opening and the reads of words go through SQLite
// directly; Qt's SQLite driver, whose loading takes longer than all the checks, is loaded
// when a lookup first reads the file, and asks SQLite from then on. Every call reads the
// file for at most readLimit (as does the thread for each length), and the first draw of
// each length and every lookup that reads the file fail if the file was changed since it
// was opened.
class SqlDictionary final : public WordSource {
public:
    static constexpr int firstDrawLength = 8;
    static constexpr int lastDrawLength = 12;
    // How long one opening, draw or lookup may read the file before it is stopped.
    static constexpr std::chrono::milliseconds readLimit{2000};

    // Whether the words of the lengths a game draws are read ahead, right after opening.
    enum class Prefetch { draws, none };

    // Opens the file and checks it; throws WordSourceError (failed) naming the file and
    // what is wrong with it.
    static std::unique_ptr<SqlDictionary> open(const QString &path, Prefetch prefetch = Prefetch::draws);
    // The same for a path as the file system spells it (QFile::encodeName), which need not
    // be valid text.
    static std::unique_ptr<SqlDictionary> openEncoded(const QByteArray &path, Prefetch prefetch = Prefetch::draws);

    ~SqlDictionary() override;
    SqlDictionary(const SqlDictionary &) = delete;
    SqlDictionary &operator=(const SqlDictionary &) = delete;

    int count(int length) override;
    std::string wordAt(int length, int k) override;
    bool contains(std::string_view candidate) override;

    // The file's absolute path, for showing.
    QString path() const;

private:
    // A word of at most 12 bytes, NUL-padded and read as two big-endian numbers: compared as
    // numbers, these sort as SQLite sorts text, and quickly.
    struct PackedWord {
        std::uint64_t high = 0;
        std::uint32_t low = 0;
        auto operator<=>(const PackedWord &) const = default;
    };
    // The words of one length read for drawing: the distinct drawable ones in order, and,
    // when the whole table was read for them, its rows upper-cased for lookups.
    struct DrawWords {
        std::vector<PackedWord> drawable;
        std::optional<std::vector<PackedWord>> upper;
    };
    // What is known about the table of one length; filled in when the length is first needed.
    // Only the thread that calls the public functions touches it.
    struct Table {
        bool drawReady = false;
        std::vector<PackedWord> drawable; // the distinct drawable words, in order
        bool lookupReady = false;
        // The rows upper-cased that are as long as the table's words, sorted; or else the
        // query that looks a word up.
        std::optional<std::vector<PackedWord>> upper;
        std::optional<QSqlQuery> lookup;
    };
    // What the file looked like when it was opened.
    struct FileState {
        long long size = 0;
        long long modified = 0; // nanoseconds
        std::array<unsigned char, 4> changeCounter{};
        bool operator==(const FileState &) const = default;
    };
    // The time one call (or the reading thread, for one length) has on a connection; its
    // progress handler stops a query past the deadline, or once stop is set.
    struct ReadClock {
        std::optional<std::chrono::steady_clock::time_point> deadline;
        bool timedOut = false;
        const std::atomic<bool> *stop = nullptr;
    };
    // One length as the reading thread has it. The thread takes a waiting length to read;
    // a draw takes a waiting one to read itself, and one the thread is done with. Words and
    // error are the thread's until it is done with them, then the draw's.
    struct Prefetched {
        enum class State { waiting, reading, done, taken };
        std::atomic<State> state{State::waiting};
        std::binary_semaphore finished{0}; // released when the thread leaves the length
        DrawWords words;
        std::exception_ptr error;
    };
    class Reading;

    SqlDictionary(QByteArray path, QString connectionName, Prefetch prefetch);
    void checkFile();
    void connect();
    // Qt's connection to the file, made on the first call that needs it; throws as opening
    // does when it cannot be made.
    QSqlDatabase database();
    void checkSchema();
    [[noreturn]] void fail(const QString &reason, const QString &detail = {}) const;
    // A query's failure: when it was stopped for taking too long, that is the reason given.
    [[noreturn]] void failQuery(const ReadClock &clock, int table, const QString &reason, const QString &detail) const;
    FileState fileState() const;
    void checkUnchanged() const;
    // These read through the connection given, and may run on the reading thread.
    DrawWords readForDraw(sqlite3 *handle, const ReadClock &clock, int length, bool forLookup) const;
    DrawWords readInOrder(sqlite3 *handle, const ReadClock &clock, int length) const;
    DrawWords readWholeTable(sqlite3 *handle, const ReadClock &clock, int length, bool forDraw, bool forLookup) const;
    void install(int length, DrawWords words);
    Table &forLookup(int length);
    void prefetchDraws(int openingCpu);
    void takePrefetched(int length, bool draw);
    void stopPrefetch();
    static int onProgress(void *clock);

    QByteArray path_;
    QString connectionName_;
    int fd_ = -1;
    FileState opened_;
    // The connection this thread reads through: SQLite's own (rawHandle_) from the opening
    // until Qt's connection is made, then the driver's.
    sqlite3 *handle_ = nullptr;
    sqlite3 *rawHandle_ = nullptr;
    bool qtConnected_ = false;
    ReadClock clock_;
    QStringList tables_;
    std::array<Table, lastDrawLength + 1> byLength_;

    // The reading thread and its connection, open until the thread has ended. The thread
    // and the draws share only prefetched_ and stopping_, and neither waits on a lock the
    // other holds: the thread runs at the lowest priority.
    Prefetch prefetch_;
    sqlite3 *readerHandle_ = nullptr;
    std::thread reader_;
    std::atomic<bool> stopping_{false};
    std::array<Prefetched, lastDrawLength + 1> prefetched_;
};

} // namespace kodrevina
