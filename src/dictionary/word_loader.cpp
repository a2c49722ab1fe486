#include "word_loader.h"

#include "file_check.h"
#include "schema_check.h"
#include "sqlite.h"
#include "word_source.h"

#include <optional>
#include <system_error>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kodrevina::dictionary {

namespace {

using Reason = WordSourceError::Reason;

// The order the tables are read in when nobody waits: those a game draws from first.
constexpr std::array<int, 11> readingOrder = {8, 9, 10, 11, 12, 2, 3, 4, 5, 6, 7};

LengthWords readTable(sqlite::Connection &db, int length)
{
    LengthWords::Builder builder(length);
    sqlite::Statement rows = db.prepare("SELECT Reci FROM " + schema::quotedTable(length));
    while (rows.step()) {
        const sqlite::Type type = rows.type(0);
        if (type != sqlite::Type::null)
            builder.add(rows.text(0), type == sqlite::Type::text);
    }
    return std::move(builder).finish();
}

} // namespace

WordLoader::WordLoader(std::string path) : path_(std::move(path))
{
    try {
        thread_ = std::thread(&WordLoader::run, this);
    } catch (const std::system_error &) {
        threadless_ = true;
    }
}

WordLoader::~WordLoader()
{
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
}

void WordLoader::runHereIfNoThread()
{
    if (threadless_) {
        threadless_ = false;
        run();
    }
}

void WordLoader::waitOpened()
{
    runHereIfNoThread();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return opened_; });
    if (openingError_)
        std::rethrow_exception(openingError_);
}

const LengthWords &WordLoader::wait(int length)
{
    runHereIfNoThread();
    std::unique_lock lock(mutex_);
    Slot &slot = slots_[static_cast<std::size_t>(length)];
    if (!slot.done && !openingError_)
        wanted_ = length;
    changed_.wait(lock, [&] { return slot.done || (opened_ && openingError_); });
    if (openingError_)
        std::rethrow_exception(openingError_);
    if (slot.error)
        std::rethrow_exception(slot.error);
    return slot.words;
}

void WordLoader::finishOpening(std::exception_ptr error)
{
    {
        const std::lock_guard lock(mutex_);
        opened_ = true;
        openingError_ = std::move(error);
    }
    changed_.notify_all();
}

int WordLoader::nextLength(const std::array<bool, schema::lastLength + 1> &taken)
{
    const std::lock_guard lock(mutex_);
    const int wanted = std::exchange(wanted_, 0);
    if (wanted != 0 && !taken[static_cast<std::size_t>(wanted)])
        return wanted;
    for (const int n : readingOrder) {
        if (!taken[static_cast<std::size_t>(n)])
            return n;
    }
    return 0;
}

void WordLoader::run()
{
    load();
#if defined(__GLIBC__)
    // SQLite's pages are gone; what they held goes back to the system.
    malloc_trim(0);
#endif
}

void WordLoader::load()
{
    std::optional<CheckedFile> file;
    std::optional<sqlite::Connection> db;
    LengthTables tables;
    try {
        file.emplace(path_);
        db.emplace(sqlite::Connection::readOn(file->descriptor()));
        db->stopWhen(&stopping_);
        tables = checkForGame(*db, path_);
    } catch (const WordSourceError &) {
        finishOpening(std::current_exception());
        return;
    } catch (const sqlite::Error &error) {
        finishOpening(std::make_exception_ptr(WordSourceError(Reason::notDictionary, path_, 0, error.what())));
        return;
    } catch (const std::exception &error) {
        finishOpening(std::make_exception_ptr(WordSourceError(Reason::unreadable, path_, 0, error.what())));
        return;
    }
    // Which lengths have a table: the others have no words, and are done at once.
    std::array<bool, schema::lastLength + 1> taken{};
    {
        const std::lock_guard lock(mutex_);
        for (int n = schema::firstLength; n <= schema::lastLength; ++n) {
            if (tables[static_cast<std::size_t>(n)].kind == TableKind::none) {
                slots_[static_cast<std::size_t>(n)].done = true;
                taken[static_cast<std::size_t>(n)] = true;
            }
        }
        for (int n = 0; n < schema::firstLength; ++n) {
            slots_[static_cast<std::size_t>(n)].done = true;
            taken[static_cast<std::size_t>(n)] = true;
        }
    }
    finishOpening(nullptr);

    while (!stopping_) {
        const int length = nextLength(taken);
        if (length == 0)
            break;
        taken[static_cast<std::size_t>(length)] = true;
        LengthWords words;
        std::exception_ptr error;
        try {
            words = readTable(*db, length);
            if (length >= schema::firstDrawLength && words.count() == 0)
                error = std::make_exception_ptr(WordSourceError(Reason::noWord, path_, length));
        } catch (const sqlite::Error &failure) {
            error = std::make_exception_ptr(WordSourceError(Reason::tableUnreadable, path_, length, failure.what()));
        } catch (const std::bad_alloc &) {
            error = std::make_exception_ptr(WordSourceError(Reason::tableUnreadable, path_, length, "out of memory"));
        }
        {
            const std::lock_guard lock(mutex_);
            Slot &slot = slots_[static_cast<std::size_t>(length)];
            slot.words = std::move(words);
            slot.error = std::move(error);
            slot.done = true;
        }
        changed_.notify_all();
    }
    if (stopping_)
        return;
    // SQLite took the file not to change while it read it; a file rewritten in place
    // meanwhile may have given words of two different files, so none of them count.
    if (file->stateNow() != file->checkedState()) {
        const std::lock_guard lock(mutex_);
        openingError_ = std::make_exception_ptr(WordSourceError(Reason::changedWhileRead, path_));
    }
    changed_.notify_all();
}

} // namespace kodrevina::dictionary
