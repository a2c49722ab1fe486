// The old writer's way to a database: through a descriptor it holds open, by a file layer of
// SQLite's own with the open system call replaced. Nothing of the game's reading uses it; it
// goes when the writer writes a file by its name.

#include "sqlite.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>

namespace kodrevina::sqlite {

namespace {

// The databases of createOn are named "/kodrevina-descriptor/<fd>": SQLite's own file layer
// takes the name as it is, and opening it gives a duplicate of the descriptor. (Through
// /proc/self/fd/<fd> it would not do: SQLite follows the link to the unnamed file's
// pretend name and makes a new file of that name.)
constexpr std::string_view descriptorFolder = "/kodrevina-descriptor/";
constexpr const char *descriptorVfsName = "kodrevina-descriptor";
sqlite3_syscall_ptr realOpen = nullptr;

int openDescriptor(const char *path, int flags, int mode)
{
    const std::string_view name(path);
    if (name.substr(0, descriptorFolder.size()) != descriptorFolder)
        return reinterpret_cast<int (*)(const char *, int, int)>(realOpen)(path, flags, mode);
    const std::string_view number = name.substr(descriptorFolder.size());
    int fd = 0;
    for (const char digit : number) {
        if (digit < '0' || digit > '9' || fd > 100000000) {
            fd = -1;
            break;
        }
        fd = fd * 10 + (digit - '0');
    }
    if (number.empty() || fd < 0) {
        errno = ENOENT; // a journal or the like beside it: there is no such file
        return -1;
    }
    // SQLite keeps its files at descriptor 3 and above.
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
}

int namedAsGiven(sqlite3_vfs *, const char *name, int size, char *out)
{
    const std::size_t length = std::strlen(name);
    if (length + 1 > static_cast<std::size_t>(size))
        return SQLITE_CANTOPEN;
    std::memcpy(out, name, length + 1);
    return SQLITE_OK;
}

// SQLite's own Unix file layer, but for the names of createOn.
sqlite3_vfs *descriptorVfs()
{
    static sqlite3_vfs *vfs = [] {
        sqlite3_initialize();
        sqlite3_vfs *base = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs copy = *base;
        copy.zName = descriptorVfsName;
        copy.xFullPathname = namedAsGiven;
        // The system calls are shared by all of SQLite's Unix layers; every other name opens
        // as before.
        realOpen = base->xGetSystemCall(base, "open");
        if (!realOpen || base->xSetSystemCall(base, "open", reinterpret_cast<sqlite3_syscall_ptr>(openDescriptor)) != SQLITE_OK)
            return static_cast<sqlite3_vfs *>(nullptr);
        sqlite3_vfs_register(&copy, 0);
        return &copy;
    }();
    return vfs;
}

} // namespace

Connection Connection::createOn(int fd)
{
    if (!descriptorVfs())
        throw Error(SQLITE_CANTOPEN, "SQLite's file layer cannot write to an open file");
    sqlite3 *db = nullptr;
    const std::string name = std::string(descriptorFolder) + std::to_string(fd);
    const int code = sqlite3_open_v2(name.c_str(), &db,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX
                                         | SQLITE_OPEN_PRIVATECACHE | SQLITE_OPEN_EXRESCODE,
                                     descriptorVfsName);
    Connection connection(db);
    if (code != SQLITE_OK)
        connection.fail(code);
    return connection;
}

} // namespace kodrevina::sqlite
