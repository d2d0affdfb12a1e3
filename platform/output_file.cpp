// The parts of OutputFile that every system shares: the temporary file made beside the
// final name, the buffer, the first failure, the steps of Commit and the removal of an
// output that is not committed, over the file
// calls of platform/file_system.h. How an output is opened is the system's
// (output_file_posix.cpp, output_file_win32.cpp).
#include "platform/output_file.h"

#include <cstring>
#include <utility>

#include "platform/file_system.h"
#include "platform/temporary_files.h"

namespace kelvarn {

namespace {

constexpr size_t kBufferSize = 64 * 1024;
// Writes of at least this many bytes go out as they are, after what the buffer holds:
// copying them into the buffer first would gain no fewer system calls.
constexpr size_t kDirectSize = 16 * 1024;

}  // namespace

bool OutputFile::WriteWhole(const std::string& path, const void* data, size_t size,
                            std::string& error, Link link) {
    std::unique_ptr<OutputFile> out = Open(path, error, link);
    if (out && out->Write(data, size) && out->Commit()) return true;
    if (out) error = out->Error();
    return false;
}

std::unique_ptr<OutputFile> OutputFile::OpenBeside(const std::string& final, std::string& error) {
    std::string temporary;
    int fd = -1;
    if (const int failure = CreateTemporaryFile(final, temporary, fd); failure != 0) {
        error = std::strerror(failure);
        return nullptr;
    }
    return std::unique_ptr<OutputFile>(new OutputFile(fd, true, temporary, final));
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

bool OutputFile::WriteOut(const uint8_t* data, size_t size) {
    while (size > 0 && error_.empty()) {
        size_t written = 0;
        if (const int failure = WriteSome(fd_, data, size, written); failure != 0) {
            Fail(failure);
            break;
        }
        data += written;
        size -= written;
        written_ += written;
    }
    return error_.empty();
}

bool OutputFile::Commit() {
    if (done_) return error_.empty();
    // A regular file is on the disk before it takes the final name.
    if (WriteBuffer()) Sync();
    return Publish();
}

bool OutputFile::CommitCopy() {
    if (done_) return error_.empty();
    WriteBuffer();
    return Publish();
}

bool OutputFile::WriteBuffer() {
    if (WriteOut(buffer_.data(), buffer_.size())) buffer_.clear();
    return error_.empty();
}

void OutputFile::StartWriteBack() {
    if (error_.empty() && !temporary_.empty()) kelvarn::StartWriteBack(fd_);
}

bool OutputFile::Sync() {
    if (error_.empty() && !temporary_.empty())
        if (const int failure = SyncToDisk(fd_); failure != 0) Fail(failure);
    return error_.empty();
}

bool OutputFile::Publish() {
    if (done_) return error_.empty();
    if (ownsFd_) {
        if (const int failure = CloseFile(fd_); failure != 0 && error_.empty()) Fail(failure);
        ownsFd_ = false;
    }
    if (error_.empty() && !temporary_.empty())
        if (const int failure = RenameOver(temporary_, final_); failure != 0) Fail(failure);
    if (!error_.empty()) Discard();
    done_ = true;
    return error_.empty();
}

void OutputFile::Discard() {
    if (ownsFd_) CloseFile(fd_);
    ownsFd_ = false;
    if (!temporary_.empty()) RemoveFile(temporary_);
    temporary_.clear();
    done_ = true;
}

}  // namespace kelvarn
