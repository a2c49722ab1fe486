#pragma once

// Only for the old writer's seal, which goes with it: SQLite's change counter in the header
// of the file open at fd; nullopt when it cannot be read.

#include "descriptor.h"

#include <cstdint>
#include <optional>

#include <unistd.h>

namespace kodrevina::dictionary {

inline std::optional<std::uint32_t> changeCounter(int fd)
{
    unsigned char bytes[4] = {};
    if (::pread(fd, bytes, sizeof bytes, 24) != sizeof bytes)
        return std::nullopt;
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

} // namespace kodrevina::dictionary
