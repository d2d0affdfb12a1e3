// The parts of OutputFile that every system shares: the buffer, the first failure, the
// removal of an output that is not committed.
#include "platform/output_file.h"

#include <cstring>
#include <utility>

namespace kelvarn {

namespace {

constexpr size_t kBufferSize = 64 * 1024;
// Writes of at least this many bytes go out as they are, after what the buffer holds:
// copying them into the buffer first would gain no fewer system calls.
constexpr size_t kDirectSize = 16 * 1024;

}  // namespace

bool OutputFile::WriteWhole(const std::string& path, const void* data, size_t size,
                            std::string& error) {
    std::unique_ptr<OutputFile> out = Open(path, error);
    if (out && out->Write(data, size) && out->Commit()) return true;
    if (out) error = out->Error();
    return false;
}

OutputFile::OutputFile(int fd, bool ownsFd, std::string temporary, std::string final)
    : fd_(fd), ownsFd_(ownsFd), temporary_(std::move(temporary)), final_(std::move(final)) {
    buffer_.reserve(kBufferSize);
}

OutputFile::~OutputFile() {
    if (!done_) Discard();
}

void OutputFile::Fail(int errorNumber) {
    if (error_.empty()) error_ = std::strerror(errorNumber);
}

bool OutputFile::Write(const void* data, size_t size) {
    if (!error_.empty() || done_) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (size >= kDirectSize || buffer_.size() + size > kBufferSize) {
        if (!WriteOut(buffer_.data(), buffer_.size())) return false;
        buffer_.clear();
        if (size >= kDirectSize) return WriteOut(bytes, size);
    }
    buffer_.insert(buffer_.end(), bytes, bytes + size);
    return true;
}

}  // namespace kelvarn
