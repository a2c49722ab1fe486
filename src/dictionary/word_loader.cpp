/*
 * Reads a dictionary file on a background thread and hands its words to callers by length. load()
 * checks the file, reports through finishOpening(), then reads tables in the order nextLength()
 * takes them from the wanted_ queue, which wait(), readForDraw() and readRest() fill by way of
 * want(). Results go into slots_; errors are kept there or in openingError_ and rethrown to
 * callers. mutex_ guards this shared state and changed_ wakes both sides. Without a thread, the
 * first wait runs the same load() on the caller's thread.
 */
#include "word_loader.h"

#include "file_check.h"
#include "schema_check.h"
#include "sqlite.h"
#include "word_source.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kodrevina::dictionary {

namespace {

using Reason = WordSourceError::Reason;

LengthWords readTable(sqlite::Connection &db, int length)
{
    LengthWords::Builder builder(length);
    sqlite::Statement rows = db.prepare("SELECT Reci FROM " + schema::quotedTable(length));
    while (rows.step()) {
        // NULL rows are skipped; numbers and blobs are passed on, marked as not text.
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
        // No thread could be started. The reading is put off to the first wait, and readAll_ makes
        // it go through the tables without the queue, since the caller is busy reading and cannot
        // ask for more.
        threadless_ = true;
        readAll_ = true;
    }
}

WordLoader::~WordLoader()
{
    {
        // The lock keeps the flag from being set between nextLength()'s test and its sleep, which
        // would lose the wake-up. A running query sees the flag through the progress handler.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

// Must be called without mutex_ held, as load() takes it. The flag is cleared first so that the
// reading runs once.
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
        want(length);
    // openingError_ can also appear after opening, when the file changed during a read; the thread
    // then ends, and this slot may never be done.
    changed_.wait(lock, [&] { return slot.done || (opened_ && openingError_); });
    if (openingError_)
        std::rethrow_exception(openingError_);
    if (slot.error)
        std::rethrow_exception(slot.error);
    // The reference stays good after unlocking: a done slot is not written again, as taken keeps a
    // length from being read twice.
    return slot.words;
}

const LengthWords *WordLoader::ifRead(int length)
{
    const std::lock_guard lock(mutex_);
    if (openingError_)
        std::rethrow_exception(openingError_);
    const Slot &slot = slots_[static_cast<std::size_t>(length)];
    if (!slot.done)
        return nullptr;
    if (slot.error)
        std::rethrow_exception(slot.error);
    return &slot.words;
}

std::shared_ptr<SealedDraw> WordLoader::sealedDraw()
{
    const std::lock_guard lock(mutex_);
    return sealed_;
}

void WordLoader::readForDraw(int length)
{
    if (length < schema::firstLength || length > schema::lastLength)
        return;
    const std::lock_guard lock(mutex_);
    // Whether the file is sealed is not known yet, so the length is only noted; a later call
    // replaces it, and finishOpening() decides.
    if (!opened_)
        drawAhead_ = length;
    else if (!sealed_ && !slots_[static_cast<std::size_t>(length)].done)
        want(length);
}

void WordLoader::readRest()
{
    const std::lock_guard lock(mutex_);
    // With 9 already waiting, the queue becomes 9, 8, 10, 11, 12, 2 and so on to 7.
    for (const int n : {8, 9, 10, 11, 12, 2, 3, 4, 5, 6, 7}) {
        if (!slots_[static_cast<std::size_t>(n)].done)
            want(n);
    }
}

// The caller holds mutex_. A length stands in the queue once and keeps its place when asked for
// again, so wanted_, with a place for each length, does not overflow.
void WordLoader::want(int length)
{
    for (int i = 0; i < wantedCount_; ++i) {
        if (wanted_[static_cast<std::size_t>(i)] == length)
            return;
    }
    wanted_[static_cast<std::size_t>(wantedCount_++)] = length;
    changed_.notify_all();
}

void WordLoader::finishOpening(std::exception_ptr error)
{
    {
        const std::lock_guard lock(mutex_);
        opened_ = true;
        openingError_ = std::move(error);
        if (!openingError_ && !sealed_ && drawAhead_ != 0 && !slots_[static_cast<std::size_t>(drawAhead_)].done)
            want(drawAhead_);
    }
    changed_.notify_all();
}

// Picks the next length to read, or 0 to end the reading. 0 is free for that, as load() marks the
// lengths below firstLength as taken.
int WordLoader::nextLength(const std::array<bool, schema::lastLength + 1> &taken)
{
    const auto firstUntaken = std::find(taken.begin(), taken.end(), false);
    if (firstUntaken == taken.end())
        return 0;
    // Read on the caller's thread, at its first wait: every table at once.
    if (readAll_)
        return static_cast<int>(firstUntaken - taken.begin());
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return wantedCount_ > 0 || stopping_; });
        if (stopping_)
            return 0;
        const int length = wanted_[0];
        std::copy(wanted_.begin() + 1, wanted_.begin() + wantedCount_, wanted_.begin());
        --wantedCount_;
        // A taken length can still be queued: one without a table asked for before opening, or one
        // asked for again while it was being read. It is dropped here.
        if (!taken[static_cast<std::size_t>(length)])
            return length;
    }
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
    // Declared before db and so destroyed after it: the connection is made on this file's
    // descriptor.
    std::optional<CheckedFile> file;
    std::optional<sqlite::Connection> db;
    LengthTables tables;
    try {
        file.emplace(path_);
        db.emplace(sqlite::Connection::readOn(file->descriptor()));
        // Set before the check, so that the destructor can cut that short too.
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
    // A sealed file can be drawn from before its tables are read. (Where its rows cannot
    // say, the draw waits for the table, whose reading then tells what is wrong.)
    std::shared_ptr<SealedDraw> sealed;
    if (file->sealed()) {
        try {
            sealed = std::make_shared<SealedDraw>(file->descriptor());
            for (int n = schema::firstDrawLength; n <= schema::lastLength && sealed; ++n) {
                if (sealed->count(n) == 0)
                    sealed.reset();
            }
        } catch (const sqlite::Error &) {
            sealed.reset();
        }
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
        // Set before finishOpening(), which looks at it to decide whether the noted draw length is
        // to be read.
        sealed_ = sealed;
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
            // An empty table is an error only for lengths drawn from; a shorter one is simply
            // done, with no words.
            if (length >= schema::firstDrawLength && words.count() == 0)
                error = std::make_exception_ptr(WordSourceError(Reason::noWord, path_, length));
            // A seal that does not hold: the draws made from its rows were not the table's.
            else if (sealed && length >= schema::firstDrawLength && words.count() != sealed->count(length))
                error = std::make_exception_ptr(WordSourceError(
                    Reason::tableUnreadable, path_, length,
                    std::to_string(words.count()) + " words where the seal vouches for " + std::to_string(sealed->count(length))));
        } catch (const sqlite::Error &failure) {
            error = std::make_exception_ptr(WordSourceError(Reason::tableUnreadable, path_, length, failure.what()));
        } catch (const std::bad_alloc &) {
            error = std::make_exception_ptr(WordSourceError(Reason::tableUnreadable, path_, length, "out of memory"));
        }
        // SQLite takes the file not to change while it reads it: one rewritten in place since
        // it was checked may have given words of two different files, so none of them count.
        const bool changed = file->stateNow() != file->checkedState();
        {
            const std::lock_guard lock(mutex_);
            Slot &slot = slots_[static_cast<std::size_t>(length)];
            slot.words = std::move(words);
            slot.error = std::move(error);
            slot.done = true;
            // Kept as the opening error, this outranks the slots: even words read earlier are
            // refused from now on.
            if (changed)
                openingError_ = std::make_exception_ptr(WordSourceError(Reason::changedWhileRead, path_));
        }
        changed_.notify_all();
        if (changed)
            return;
        if (sealed) {
            // Once the tables drawn from are read, every draw is from their words.
            const std::lock_guard lock(mutex_);
            // A table that failed counts as done too. Callers already holding the draw keep it
            // alive through their shared_ptr.
            if (std::all_of(slots_.begin() + schema::firstDrawLength, slots_.end(), [](const Slot &s) { return s.done; }))
                sealed_.reset();
        }
    }
}

} // namespace kodrevina::dictionary
