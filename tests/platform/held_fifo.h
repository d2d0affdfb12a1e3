// A FIFO for the POSIX tests of what a writer opens: made under a path, with a reader held
// open without blocking, so that a write into it goes through at once (and is seen)
// instead of waiting for a reader.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace kelvarn {

class HeldFifo {
public:
    explicit HeldFifo(const std::filesystem::path& path) {
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
        reader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        EXPECT_GE(reader_, 0) << path;
    }
    ~HeldFifo() { ::close(reader_); }
    HeldFifo(const HeldFifo&) = delete;
    HeldFifo& operator=(const HeldFifo&) = delete;

    // The bytes written into the FIFO since the last look (at most 64).
    std::string Written() const {
        char bytes[64];
        const ssize_t n = ::read(reader_, bytes, sizeof bytes);
        return n > 0 ? std::string(bytes, size_t(n)) : std::string();
    }

private:
    int reader_ = -1;
};

}  // namespace kelvarn
