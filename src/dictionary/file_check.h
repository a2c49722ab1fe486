#pragma once

// The checks before SQLite reads a dictionary file, all on the one descriptor that SQLite
// then reads, so that nothing can be put in the file's place between the checks and the read.

#include "descriptor.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kodrevina::dictionary {

// What tells a file rewritten in place from the file as it was: its size, the time of its
// last change, and SQLite's change counter in its header.
struct FileState {
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint32_t changeCounter = 0;
    bool operator==(const FileState &) const = default;
};

// SQLite's change counter in the header of the file open at fd; nullopt when it cannot be read.
std::optional<std::uint32_t> changeCounter(int fd);

// The file at path (bytes, as the file system spells them), open for reading, once it is
// known to be a regular file (after symbolic links) that no other program holds SQLite's
// write lock on, beside which no program left a hot journal or a write-ahead log holding
// changes, and that is not cut inside its last page. A FIFO or a device is never opened to
// wait or read on. Throws WordSourceError with the reason.
class CheckedFile {
public:
    explicit CheckedFile(const std::string &path);

    int descriptor() const { return fd_.get(); }
    // The file's state when it was checked.
    const FileState &checkedState() const { return state_; }
    // The file's state now, read through the same descriptor.
    FileState stateNow() const;
    // Whether the file, when checked, bore the writer's seal intact (schema::writerApplicationId):
    // made by the writer and changed by nothing since.
    bool sealed() const { return sealed_; }

private:
    void check(const std::string &path);

    Descriptor fd_;
    FileState state_;
    bool sealed_ = false;
};

} // namespace kodrevina::dictionary
