// Archive bytes in a temporary file for the tests that walk real files.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "archive/text.h"
#include "tools/testkit/archive_writer.h"

namespace kelvarn {

// n bytes of a pattern that repeats only after 512 x 256 bytes, for the file readers' tests.
inline testkit::Bytes Pattern(size_t n) {
    testkit::Bytes bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
    return bytes;
}

// The bytes in a file of its own under the temporary directory, removed afterwards.
class TempArchive {
public:
    explicit TempArchive(const testkit::Bytes& bytes) {
        static std::atomic<int> counter{0};
        path_ = (std::filesystem::temp_directory_path() /
                 ("kelvarn-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                  ".DAT"))
                    .string();
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    ~TempArchive() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    TempArchive(const TempArchive&) = delete;
    TempArchive& operator=(const TempArchive&) = delete;

    const std::string& Path() const { return path_; }
    Text PathText() const { return TextFromBytes(path_); }

private:
    std::string path_;
};

}  // namespace kelvarn
