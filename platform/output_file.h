// OutputFile: the one writer of complete files. A file is written under a fresh
// temporary name beside its final name (platform/temporary_files.h), synced to the disk
// and renamed over the final name by Commit (CommitCopy: renamed unsynced). An output that the user
// names (-o FILE) follows a symbolic link to the file it leads to, and a device, pipe, terminal or
// standard output of that name is written directly; a file that a command names itself
// inside a folder replaces whatever has its name, which is never opened. A command that
// writes many files hands them to an OutputBatch (platform/output_batch.h) instead of
// committing each. The file calls are those of platform/file_system.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvarn {

class OutputFile {
public:
    // What an existing name gets on POSIX systems (on Windows the rename always replaces
    // a link itself).
    enum class Link {
        // An output the user names: a symbolic link's file gets the new contents (the
        // link stays), a device, pipe or terminal is written directly.
        Follow,
        // A file inside a folder that a command writes: the new file takes the place of
        // whatever has the name (a file, a link, a device, a pipe), which is never opened
        // nor written through; a folder of that name is refused (EISDIR).
        Replace,
    };

    // Opens the output for the path bytes; "" and "-" are standard output. Null when it
    // cannot be opened, with the reason (strerror text) in error.
    static std::unique_ptr<OutputFile> Open(const std::string& path, std::string& error,
                                            Link link = Link::Follow);

    // Opens, writes the bytes and commits: true when all of it succeeded; else false with
    // the reason in error.
    static bool WriteWhole(const std::string& path, const void* data, size_t size,
                           std::string& error, Link link = Link::Follow);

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
    // Commit without waiting for the bytes to reach the disk: for a file that copies what
    // another one holds and is made again each time it is needed (the map that Tiled's
    // extension reads), which a crash of the system may leave short or empty.
    bool CommitCopy();

    // The first failure's reason (strerror text); empty while everything succeeded.
    const std::string& Error() const { return error_; }

private:
    friend class OutputBatch;

    OutputFile(int fd, bool ownsFd, std::string temporary, std::string final);
    // An output written under a new temporary file beside final (CreateTemporaryFile);
    // null with the reason in error when none can be made.
    static std::unique_ptr<OutputFile> OpenBeside(const std::string& final, std::string& error);
    bool WriteOut(const uint8_t* data, size_t size);
    // The steps of Commit, which OutputBatch takes one at a time over many files: the
    // buffer written out; the file's bytes put on the disk (a temporary file only); the
    // file closed and renamed to its final name. Each is false, with the reason in
    // Error(), once any step or any earlier write failed.
    bool WriteBuffer();
    // Starts putting the bytes written on the disk, for a Sync later (a temporary file
    // only).
    void StartWriteBack();
    bool Sync();
    bool Publish();
    void Fail(int errorNumber);
    void Discard();

    int fd_;
    bool ownsFd_;
    std::string temporary_;  // the temporary file's path; empty when written directly
    std::string final_;      // the name a temporary file gets on Commit
    std::vector<uint8_t> buffer_;
    size_t written_ = 0;  // the bytes that have gone out to the file
    std::string error_;
    bool done_ = false;
};

}  // namespace kelvarn
