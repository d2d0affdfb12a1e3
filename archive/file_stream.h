// The file stream over an operating-system file (archive/file_handle.h), and the stream
// view that the open functions make for a given stream.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "archive/file_handle.h"
#include "archive/stream.h"

namespace kelvarn {

// Reads and writes go through one buffer of kBufferSize bytes at a known file offset, so
// that walking an archive (a short header read, then a seek over the data) costs no
// system call while the next header lies in the bytes already read. Seek only moves the
// position; the file is read or written at the position (FileHandle::ReadAt / WriteAt).
// Output that the system refuses raises TStreamWriteException and stays buffered, so
// that Close raises it again; nothing written is ever dropped without an error.
class TFileStream : public TStream {
public:
    static constexpr int kBufferSize = 8192;

    // Takes ownership of an open file; writing selects the write mode, in which Size
    // starts at 0. For reading, Size is the file's length at opening.
    TFileStream(std::unique_ptr<FileHandle> file, bool writing);
    // Closes the file if Close was not called; output that cannot be written then is
    // lost without an error (an owner that needs to know calls Close).
    ~TFileStream() override;

    // Positions are 64-bit inside; the format's positions are signed 32-bit, so a file
    // of 2 GiB or more shows a Size of 2^31 - 1, and no read or write passes that.
    int Pos() override { return static_cast<int>(FPos); }
    int Size() override { return static_cast<int>(FSize); }
    // Moves to the offset (beyond the end too) and returns it; a negative offset, which
    // the file system refuses, leaves the position as it was. In write mode, moving away
    // from the end of the buffered output writes it first, which may raise as Flush.
    int Seek(int position) override;
    // Writes the buffered bytes out. Raises TStreamWriteException when the system takes
    // none of them; the bytes then stay buffered.
    void Flush() override;
    // Flush, then releases the file (also when Flush raised) and sets Pos and Size to
    // 0. Raises TStreamWriteException when buffered output could not be written or the
    // system reports a failure on closing a written file. A second Close does nothing.
    void Close() override;
    // Up to count bytes (cut where Pos would pass 2^31 - 1); 0 at the end, in write mode,
    // after Close or on a read failure (so ReadBytes raises TStreamReadException).
    int Read(void* buffer, int count) override;
    // Buffers count bytes (cut where Pos would pass 2^31 - 1); a full buffer is flushed
    // first, which may raise TStreamWriteException. 0 in read mode or after Close.
    int Write(const void* buffer, int count) override;

protected:
    std::unique_ptr<FileHandle> FFile;  // null after Close
    int64_t FPos = 0;                   // 0 to kMaxPosition
    int64_t FSize = 0;                  // 0 to kMaxPosition
    static constexpr int64_t kMaxPosition = INT32_MAX;
    bool FWriting = false;

private:
    // Writes the buffered output; false when the system takes none of what is left (the
    // rest then stays buffered).
    bool WritePending();

    std::vector<uint8_t> buffer_;
    int64_t bufferStart_ = 0;  // file offset of buffer_[0]
    int bufferLength_ = 0;     // bytes of buffer_ that hold file data (read) or pending output
};

// Passes every primitive on to the viewed stream, so the typed layer reads and writes
// the viewed stream's bytes. Close only drops the reference; a closed view is at its end
// (Eof 1, Pos -1, Size 0), reads and writes store nothing (0), so its typed reads give
// zero bytes and its typed writes raise TStreamWriteException, as on every closed stream.
class TStreamView : public TStream {
public:
    explicit TStreamView(StreamPtr target) : FTarget(std::move(target)) {}

    int Eof() override;
    int Pos() override;
    int Size() override;
    int Seek(int position) override;
    void Flush() override;
    void Close() override;
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;

private:
    StreamPtr FTarget;
};

}  // namespace kelvarn
