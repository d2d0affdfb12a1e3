// The file stream over a C library file, and the stream view that the open functions
// make for a given stream.
#pragma once

#include <cstdio>

#include "archive/stream.h"

namespace kelvarn {

class TFileStream : public TStream {
public:
    // Takes ownership of an open file; writing selects the write mode (Size starts at 0).
    TFileStream(std::FILE* file, bool writing);
    ~TFileStream() override;

    int Pos() override { return FPos; }
    int Size() override { return FSize; }
    int Seek(int position) override;
    int Flush() override;
    int Close() override;
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;

protected:
    std::FILE* FFile = nullptr;
    int FPos = 0;
    int FSize = 0;
    bool FWriting = false;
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
