#include "file_check.h"

#include "schema.h"
#include "word_source.h"

#include <cerrno>
#include <cstring>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kodrevina::dictionary {

namespace {

using Reason = WordSourceError::Reason;

[[noreturn]] void fail(Reason reason, const std::string &path, int error = 0)
{
    throw WordSourceError(reason, path, 0, error ? std::strerror(error) : std::string());
}

// Opened so that a FIFO does not wait for a writer, a terminal does not become ours, and
// the descriptor does not pass to a program started later.
int openForReading(const std::string &path) { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); }

// The bytes SQLite locks in a database file (its unix locking): a program changing the file
// holds a write lock on one of them, readers hold only read locks.
constexpr off_t pendingByte = 0x40000000;
constexpr off_t lockBytes = 2 + 510; // pending, reserved and the shared range
// The byte of the shared-memory file that every connection to a WAL database keeps locked.
constexpr off_t walConnectionByte = 128;

// Whether another process holds a lock on the bytes that conflicts with one of kind type:
// F_RDLCK asks for write locks only, F_WRLCK for any lock.
bool lockedElsewhere(int fd, short type, off_t start, off_t length)
{
    struct flock probe {};
    probe.l_type = type;
    probe.l_whence = SEEK_SET;
    probe.l_start = start;
    probe.l_len = length;
    return ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

// The first bytes of a regular file beside the dictionary; empty when there is none.
std::string leadingBytes(const std::string &path, std::size_t count)
{
    const Descriptor fd(openForReading(path));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    std::string bytes(count, '\0');
    const ssize_t got = ::pread(fd.get(), bytes.data(), count, 0);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

// A rollback journal that starts with its header, left by a program that stopped while
// changing the file: SQLite would put the file back from it before reading. (A journal
// without that header, or an emptied one, holds nothing to put back.)
bool isHotJournal(const std::string &journal)
{
    return leadingBytes(journal, 8) == std::string("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
}

// A write-ahead log with a valid header and at least one frame: changes that belong to the
// database but are not in its file yet.
bool walHoldsChanges(const std::string &wal)
{
    const std::string head = leadingBytes(wal, 33);
    return head.size() == 33 && head.compare(0, 3, "\x37\x7f\x06", 3) == 0 && (head[3] == '\x82' || head[3] == '\x83');
}

unsigned bigEndian(const unsigned char *bytes, int count)
{
    unsigned value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// Whether the header of an SQLite file counts more pages than the file holds, the last one
// cut short: SQLite would read the missing bytes as zeros. (A file short of a whole page or
// more SQLite itself finds damaged.)
bool cutInsideLastPage(const unsigned char *header, std::size_t headerBytes, std::size_t size)
{
    constexpr std::size_t headerSize = 100;
    if (headerBytes < headerSize || size < headerSize || std::memcmp(header, "SQLite format 3", 16) != 0)
        return false;
    unsigned pageSize = bigEndian(header + 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    const unsigned pages = bigEndian(header + 28, 4);
    // The page count holds only when written with the change counter it was valid for.
    const bool countValid = pages != 0 && bigEndian(header + 24, 4) == bigEndian(header + 92, 4);
    if (!countValid || pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return false;
    const std::size_t declared = std::size_t{pages} * pageSize;
    return size < declared && size > declared - pageSize;
}

// Whether a complete header bears the writer's seal: the game's application id, a user version
// equal to the change counter, which the page count is valid for, and no write-ahead log.
bool bearsSeal(const unsigned char *header, std::size_t headerBytes)
{
    if (headerBytes < 100 || std::memcmp(header, "SQLite format 3", 16) != 0 || header[18] != 1 || header[19] != 1)
        return false;
    const unsigned counter = bigEndian(header + 24, 4);
    return bigEndian(header + 68, 4) == schema::writerApplicationId && bigEndian(header + 60, 4) == counter
           && bigEndian(header + 92, 4) == counter;
}

FileState stateOf(int fd)
{
    FileState state;
    struct stat info {};
    if (::fstat(fd, &info) == 0) {
        state.size = static_cast<std::int64_t>(info.st_size);
        state.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    }
    state.changeCounter = changeCounter(fd).value_or(0);
    return state;
}

} // namespace

std::optional<std::uint32_t> changeCounter(int fd)
{
    unsigned char counter[4] = {};
    if (::pread(fd, counter, sizeof counter, 24) != sizeof counter)
        return std::nullopt;
    return bigEndian(counter, 4);
}

CheckedFile::CheckedFile(const std::string &path) : fd_(openForReading(path))
{
    if (fd_.get() < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            fail(Reason::vanished, path);
        fail(Reason::unreadable, path, error);
    }
    check(path);
}

FileState CheckedFile::stateNow() const { return stateOf(fd_.get()); }

void CheckedFile::check(const std::string &path)
{
    struct stat info {};
    if (::fstat(fd_.get(), &info) != 0)
        fail(Reason::unreadable, path, errno);
    if (S_ISDIR(info.st_mode))
        fail(Reason::folder, path);
    // A pipe would block the read forever, a device would be read without end.
    if (!S_ISREG(info.st_mode))
        fail(Reason::notRegular, path);
    // Taken before anything is read of it, so that a change from here on shows in stateNow().
    state_ = stateOf(fd_.get());

    // The file is read as it is, without SQLite's locking: the game refuses, as that locking
    // would, a file that another program is writing, and one that a program left half-changed.
    if (lockedElsewhere(fd_.get(), F_RDLCK, pendingByte, lockBytes))
        fail(Reason::busy, path);
    if (isHotJournal(path + "-journal"))
        throw WordSourceError(Reason::leftHalfChanged, path).withOther(path + "-journal");
    unsigned char header[100] = {};
    const ssize_t got = ::pread(fd_.get(), header, sizeof header, 0);
    if (got < 0)
        fail(Reason::unreadable, path, errno);
    const auto headerSize = static_cast<std::size_t>(got);
    const bool walMode = headerSize >= 20 && std::memcmp(header, "SQLite format 3", 16) == 0
                         && (header[18] == 2 || header[19] == 2);
    if (walMode && walHoldsChanges(path + "-wal")) {
        const Descriptor shm(openForReading(path + "-shm"));
        if (shm.get() >= 0 && lockedElsewhere(shm.get(), F_WRLCK, walConnectionByte, 1))
            fail(Reason::busy, path);
        throw WordSourceError(Reason::leftHalfChanged, path).withOther(path + "-wal");
    }
    if (cutInsideLastPage(header, headerSize, static_cast<std::size_t>(info.st_size)))
        fail(Reason::truncated, path);
    sealed_ = bearsSeal(header, headerSize);
}

} // namespace kodrevina::dictionary
