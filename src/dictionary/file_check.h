#pragma once

// The checks before SQLite reads a dictionary file, and the reading of its bytes: all on the
// one descriptor that is then read, so that nothing can be put in the file's place between
// the checks and the read.

#include <cstddef>
#include <memory>
#include <string>

namespace kodrevina::dictionary {

// The whole file at path (bytes, as the file system spells them), once it is known to be a
// regular file (after symbolic links) that no other program holds SQLite's write lock on,
// beside which no program left a hot journal or a write-ahead log holding changes, and that
// is not cut inside its last page. A FIFO or a device is never opened to wait or read on.
// Throws WordSourceError with the reason.
struct FileImage {
    std::unique_ptr<unsigned char[]> bytes;
    std::size_t size = 0;
};
FileImage readCheckedFile(const std::string &path);

} // namespace kodrevina::dictionary
