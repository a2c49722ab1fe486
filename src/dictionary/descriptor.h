#pragma once

#include <unistd.h>

namespace kodrevina::dictionary {

// A file descriptor, closed with it.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor() { reset(-1); }

    int get() const { return fd_; }
    // Closes the descriptor held, and holds fd instead.
    void reset(int fd)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

} // namespace kodrevina::dictionary
