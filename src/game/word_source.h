#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kodrevina {

// Why the words cannot be had. The source says what is wrong (a reason, with the file, the
// table and what the database or the system said); the window words it for the player. A
// source that has its own text for the player (a test's, say) gives it ready instead.
class WordSourceError : public std::runtime_error {
public:
    enum class Kind {
        missing, // no dictionary file in any of the places looked in
        failed,  // a file was found but cannot be played with, or stopped answering
    };

    enum class Reason {
        described,       // the text for the player is what() itself
        notFound,        // missing: nothing at the chosen path (path)
        notFoundAnywhere, // missing: nothing at any of the places looked in (places)
        vanished,        // the file found is no longer there
        unreadable,      // the file cannot be opened or read (detail: the system's words)
        linkLoop,        // the path is a loop of symbolic links, or too long a chain of them
        pathTooLong,     // a path longer than the database can take
        folder,          // a folder in the file's place
        notRegular,      // a pipe, a device or a socket in the file's place
        busy,            // another program is changing the file
        leftHalfChanged, // a program stopped while changing it and left other (a journal or a WAL)
        notDictionary,   // not an SQLite database, or a damaged one
        truncated,       // cut inside its last page
        noTable,         // table is missing
        notRealTable,    // table is a view, not a stored table
        virtualTable,    // table is a virtual table, not a stored table
        noReciColumn,    // table has no column Reci
        noWord,          // table holds no word a game can draw
        drawColumnNotInteger, // table's column Izvlaci is declared or holds other than an integer
        tableUnreadable, // table cannot be read to its end
        noSuchWord,      // no word index of length table (a caller's mistake)
    };

    // A failure described by its reason, for the window to word.
    WordSourceError(Reason reason, std::string path, int table = 0, std::string detail = {})
        : std::runtime_error(technical(reason, path, table)), reason_(reason), path_(std::move(path)),
          table_(table), detail_(std::move(detail))
    {
    }
    // A failure with its text for the player ready: what() returns message.
    WordSourceError(Kind kind, const std::string &message, std::string detail = {})
        : std::runtime_error(message), reason_(kind == Kind::missing ? Reason::notFoundAnywhere : Reason::described),
          detail_(std::move(detail)), ready_(true)
    {
    }

    Kind kind() const { return reason_ == Reason::notFound || reason_ == Reason::notFoundAnywhere ? Kind::missing : Kind::failed; }
    Reason reason() const { return reason_; }
    // Whether what() is the text for the player.
    bool ready() const { return ready_; }
    // The file, as the file system spells it (bytes, not necessarily valid text).
    const std::string &path() const { return path_; }
    // The table (a word length) the reason is about; 0 when none.
    int table() const { return table_; }
    // What the database or the platform said, untranslated; empty when there is nothing more.
    const std::string &detail() const { return detail_; }
    // leftHalfChanged: the file left beside the dictionary; noSuchWord: the index asked for.
    const std::string &other() const { return other_; }
    WordSourceError &withOther(std::string other)
    {
        other_ = std::move(other);
        return *this;
    }
    // notFoundAnywhere: every place looked in, in order.
    const std::vector<std::string> &places() const { return places_; }
    WordSourceError &withPlaces(std::vector<std::string> places)
    {
        places_ = std::move(places);
        return *this;
    }

private:
    static std::string technical(Reason reason, const std::string &path, int table)
    {
        std::string text = "dictionary \"" + path + "\": reason " + std::to_string(static_cast<int>(reason));
        if (table > 0)
            text += ", table " + std::to_string(table);
        return text;
    }

    Reason reason_;
    std::string path_;
    int table_ = 0;
    std::string detail_;
    std::string other_;
    std::vector<std::string> places_;
    bool ready_ = false;
};

// The words the game draws from and judges against. Each length has its own set of
// distinct words; a drawn word is at most 12 characters long and made of letters A-Z
// in either case. Every member may throw WordSourceError.
class WordSource {
public:
    virtual ~WordSource() = default;

    // How many distinct words of this length can be drawn.
    virtual int count(int length) = 0;

    // The distinct word of this length at position k, 0 <= k < count(length), exactly as stored.
    virtual std::string wordAt(int length, int k) = 0;

    // Whether a stored word of candidate's length upper-cases to candidate exactly.
    virtual bool contains(std::string_view candidate) = 0;

    // Every stored row of every length, drawn or not, in any order, in runs of rows of one
    // length laid end to end: visit(rows, length). The same word may come more than once, in
    // two letter cases, and a row may hold other than letters.
    virtual void visitWords(const std::function<void(std::string_view rows, std::size_t length)> &visit) = 0;
};

} // namespace kodrevina
