// OutputFile: a file written completely or not at all. A regular file (or a path that
// names nothing yet) is written under a temporary name beside it and renamed over the
// final name by Commit; a device, pipe, terminal or standard output is written directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvarn {

class OutputFile {
public:
    // Opens the output for the path bytes; "" and "-" are standard output. Null when it
    // cannot be opened, with the reason (strerror text) in error.
    static std::unique_ptr<OutputFile> Open(const std::string& path, std::string& error);

    // Opens, writes the bytes and commits: true when all of it succeeded; else false with
    // the reason in error.
    static bool WriteWhole(const std::string& path, const void* data, size_t size,
                           std::string& error);

    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // An output that was not committed leaves nothing behind: its temporary file is
    // removed and the final name keeps what it held before.
    ~OutputFile();

    // Adds bytes (buffered, 64 KiB). False once any write has failed; the bytes after a
    // failure are dropped and Error() tells the first reason.
    bool Write(const void* data, size_t size);
    // Writes out the buffer, closes the file and, for a temporary file, gives it the
    // final name. False, with the reason in Error(), when any step or any earlier write
    // failed; the temporary file is then removed.
    bool Commit();

    // The first failure's reason (strerror text); empty while everything succeeded.
    const std::string& Error() const { return error_; }

private:
    OutputFile(int fd, bool ownsFd, std::string temporary, std::string final);
    bool WriteOut(const uint8_t* data, size_t size);
    void Fail(int errorNumber);
    void Discard();

    // The system's file calls behind WriteOut, Commit and Discard (output_file_posix.cpp,
    // output_file_win32.cpp): 0, or the errno value of the failure.
    static int WriteSome(int fd, const uint8_t* data, size_t size, size_t& written);
    static int SyncToDisk(int fd);
    static int CloseFile(int fd);
    static int RenameOver(const std::string& from, const std::string& to);
    static void RemoveFile(const std::string& path);

    int fd_;
    bool ownsFd_;
    std::string temporary_;  // the temporary file's path; empty when written directly
    std::string final_;      // the name a temporary file gets on Commit
    std::vector<uint8_t> buffer_;
    std::string error_;
    bool done_ = false;
};

}  // namespace kelvarn
