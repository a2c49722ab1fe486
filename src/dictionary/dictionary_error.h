#pragma once

// What goes wrong with a dictionary file, read or written: the reason, the file and what the
// database or the system said. src/messages/ words them for the player and the builder's user.

#include "word_source.h"

#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace kodrevina {

// Why a dictionary file cannot be played with.
class DictionaryError : public WordSourceError {
public:
    enum class Reason {
        notFound,        // nothing at the chosen path
        notFoundAnywhere, // nothing at any of the places looked in (places)
        vanished,        // the file found is no longer there
        unreadable,      // the file cannot be opened or read
        linkLoop,        // the path is a loop of symbolic links, or too long a chain of them
        pathTooLong,     // a path longer than the database can take
        folder,          // a folder in the file's place
        notRegular,      // a pipe, a device or a socket in the file's place
        busy,            // another program is changing the file
        leftHalfChanged, // a program stopped while changing it and left other (a journal or a WAL)
        notDatabase,     // not an SQLite database
        notDictionary,   // an SQLite database without the game's tables
        truncated,       // shorter than its header says, or cut inside its last page
        damaged,         // an SQLite database SQLite finds damaged (in table, when not 0)
        noTable,         // table is missing
        notRealTable,    // table is a view, not a stored table
        virtualTable,    // table is a virtual table, not a stored table
        noReciColumn,    // table has no column Reci
        noWord,          // table holds no word a game can use
        noDrawableWord,  // table holds words, but its column Izvlaci marks none to draw
        drawColumnNotInteger, // table's column Izvlaci is declared other than an integer
        drawValueNotInteger,  // a row's Izvlaci in table is NULL, a fraction, text or a blob (other: the word)
        tableUnreadable, // table cannot be read to its end
        noSuchWord,      // no word index of length table (a caller's mistake)
    };

    DictionaryError(Reason reason, std::string path, int table = 0, std::string detail = {})
        : WordSourceError("dictionary \"" + path + "\": reason " + std::to_string(static_cast<int>(reason))
                          + (table > 0 ? ", table " + std::to_string(table) : std::string())),
          reason_(reason), path_(std::move(path)), table_(table), detail_(std::move(detail))
    {
    }

    Reason reason() const { return reason_; }
    // The file, as the file system spells it (bytes, not necessarily valid text).
    const std::string &path() const { return path_; }
    // The table (a word length) the reason is about; 0 when none.
    int table() const { return table_; }
    // What the database said, untranslated; empty when it said nothing.
    const std::string &detail() const { return detail_; }
    // SQLite's extended result code behind detail; 0 when none.
    int sqliteCode() const { return sqliteCode_; }
    DictionaryError &withSqliteCode(int code)
    {
        sqliteCode_ = code;
        return *this;
    }
    // The system's error number (errno) behind the reason; 0 when none.
    int systemError() const { return systemError_; }
    DictionaryError &withSystemError(int error)
    {
        systemError_ = error;
        return *this;
    }
    // leftHalfChanged: the file left beside the dictionary; noSuchWord: the index asked for;
    // drawValueNotInteger: the word of the row (bytes as stored).
    const std::string &other() const { return other_; }
    DictionaryError &withOther(std::string other)
    {
        other_ = std::move(other);
        return *this;
    }
    // notFoundAnywhere: every place looked in, in order.
    const std::vector<std::string> &places() const { return places_; }
    DictionaryError &withPlaces(std::vector<std::string> places)
    {
        places_ = std::move(places);
        return *this;
    }

private:
    Reason reason_;
    std::string path_;
    int table_ = 0;
    std::string detail_;
    int systemError_ = 0;
    int sqliteCode_ = 0;
    std::string other_;
    std::vector<std::string> places_;
};

// Why a dictionary file was not written, or what is amiss with one written.
struct WriteError {
    enum class Reason {
        // What stands at the path in a file's place, which a rename would replace.
        symbolicLink, folder, fifo, device, socket, notRegular,
        pathTooLong, // longer than SQLite takes, with the temporary file's name beside it
        // Why a file there is not a dictionary.
        notSqlite,
        unreadableDatabase, // SQLite cannot read it (detail)
        noGameTable,        // no table named by a word length with a column Reci
        // Why the write failed.
        drawWordMissing,    // a word to draw (word) is not in its table (table)
        folderUnwritable,   // no temporary file can be made in the folder (path)
        notWritten,         // writing the temporary file or flushing it failed
        notReplaced,        // the temporary file cannot be renamed over the file
        folderNotFlushed,   // the new file is in place, but its folder was not flushed to disk
        // An SQLite journal or WAL of the file it replaces (word), which a reader would apply
        // to the new file.
        sideFileInUse,      // another program has the file open
        sideFileUnsettled,  // it cannot be played into the file, or removed (why in systemError, detail)
    };

    WriteError(Reason reason, QString path, int systemError = 0, std::string detail = {}, int table = 0, QString word = {})
        : reason(reason), path(std::move(path)), systemError(systemError), detail(std::move(detail)), table(table),
          word(std::move(word))
    {
    }

    Reason reason;
    QString path;    // the file or, for folderUnwritable, its folder: absolute, native separators
    int systemError; // errno, or 0 when SQLite said why (detail)
    std::string detail;
    int sqliteCode = 0; // SQLite's extended result code behind detail, 0 when none
    int table;
    QString word; // drawWordMissing: the word; the side-file reasons: the side file, absolute
};

} // namespace kodrevina
