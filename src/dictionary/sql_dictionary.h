#pragma once

#include "word_source.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace kodrevina {

Q_DECLARE_LOGGING_CATEGORY(lcDictionary)

// The player's message for a file that cannot be played with: it names the file and says why.
QString unusableDictionaryMessage(const QString &path, const QString &reason);

// The dictionary file read through SQLite: one table per word length, named by the length,
// a text column Reci. The file is opened read-only and is never written, nor is any file
// created beside it.
//
// Opening checks only what is needed before a game can start, each at a cost that does not
// grow with the tables: the file is a plain one that no other program is changing or has
// left half-changed, it is a whole database, and every table a game draws from exists and
// holds a drawable word. A length's drawable words are read into memory when a game first
// draws that length (in the order of the draw index where there is one), and how its words
// are looked up is settled when the first word of that length is looked up. Every call
// reads the file for at most readLimit, and fails if the file was changed since it was
// opened.
class SqlDictionary final : public WordSource {
public:
    static constexpr int firstDrawLength = 8;
    static constexpr int lastDrawLength = 12;
    // How long one opening, draw or lookup may read the file before it is stopped.
    static constexpr std::chrono::milliseconds readLimit{2000};

    // Opens the file and checks it; throws WordSourceError (failed) naming the file and
    // what is wrong with it.
    static std::unique_ptr<SqlDictionary> open(const QString &path);
    // The same for a path as the file system spells it (QFile::encodeName), which need not
    // be valid text.
    static std::unique_ptr<SqlDictionary> openEncoded(const QByteArray &path);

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
    // What is known about the table of one length; filled in when the length is first needed.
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
    class Reading;

    SqlDictionary(QByteArray path, QString connectionName);
    void checkFile();
    void connect();
    void checkSchema();
    [[noreturn]] void fail(const QString &reason, const QString &detail = {}) const;
    // A query's failure: when it was stopped for taking too long, that is the reason given.
    [[noreturn]] void failQuery(int table, const QString &reason, const QString &detail) const;
    FileState fileState() const;
    void checkUnchanged() const;
    bool wholeTableWalk(const QString &sql, bool scanCounts);
    void readInOrder(int length);
    void readWholeTable(int length, bool forDraw, bool forLookup);
    Table &forDraw(int length);
    Table &forLookup(int length);
    static int onProgress(void *dictionary);

    QByteArray path_;
    QString connectionName_;
    int fd_ = -1;
    FileState opened_;
    sqlite3 *handle_ = nullptr;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    bool timedOut_ = false;
    QStringList tables_;
    std::array<Table, lastDrawLength + 1> byLength_;
};

} // namespace kodrevina
