// The file stream over an operating-system file descriptor, and the stream view that
// the open functions make for a given stream.
#pragma once

#include <cstdint>
#include <vector>

#include "archive/file_io.h"
#include "archive/stream.h"

namespace kelvarn {

// Reads and writes go through one buffer of kBufferSize bytes at a known file offset, so
// that walking an archive (a short header read, then a seek over the data) costs no
// system call while the next header lies in the bytes already read. Seek only moves the
// position; the file is read or written at the position (pread / pwrite on POSIX).
class TFileStream : public TStream {
public:
    static constexpr int kBufferSize = 8192;

    // Takes ownership of an open file; writing selects the write mode, in which Size
    // starts at 0. For reading, Size is the file's length at opening.
    TFileStream(FileId file, bool writing);
    ~TFileStream() override;

    int Pos() override { return FPos; }
    int Size() override { return FSize; }
    // Moves to the offset (beyond the end too) and returns it; a negative offset, which
    // the file system refuses, leaves the position as it was.
    int Seek(int position) override;
    // Writes the buffered bytes out; returns 0.
    int Flush() override;
    int Close() override;
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;

protected:
    FileId FFile = kNoFile;
    int FPos = 0;
    int FSize = 0;
    bool FWriting = false;

private:
    std::vector<uint8_t> buffer_;
    int64_t bufferStart_ = 0;  // file offset of buffer_[0]
    int bufferLength_ = 0;     // bytes of buffer_ that hold file data (read) or pending output
};

// Passes every operation on to the viewed stream. Close only drops the reference.
class TStreamView : public TStream {
public:
    explicit TStreamView(StreamPtr target) : FTarget(std::move(target)) {}

    int Eof() override;
    int Pos() override;
    int Size() override;
    int Seek(int position) override;
    int Flush() override;
    int Close() override;
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;

    int ReadBytes(void* buffer, int count) override;
    int WriteBytes(const void* buffer, int count) override;
    int SkipBytes(int count) override;
    int ReadByte() override;
    int WriteByte(int value) override;
    int ReadShort() override;
    int WriteShort(int value) override;
    int ReadInt() override;
    int WriteInt(int value) override;
    int64_t ReadLong() override;
    int WriteLong(int64_t value) override;
    float ReadFloat() override;
    int WriteFloat(float value) override;
    double ReadDouble() override;
    int WriteDouble(double value) override;
    Text ReadLine() override;
    int WriteLine(const Text& text) override;
    Text ReadString(int count) override;
    int WriteString(const Text& text) override;
    ObjectPtr ReadObject() override;
    int WriteObject(const ObjectPtr& object) override;

private:
    StreamPtr FTarget;
};

}  // namespace kelvarn
