// The byte stream contract: TIO with its eight virtual primitives, TStream with the
// typed layer built on them, the stream errors, and the open functions for paths and
// streams.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "archive/object.h"
#include "archive/text.h"

namespace kelvarn {

// Every error a stream raises: the read and write errors below, and the misuse errors
// of the default primitives ("Stream is not readable", "Stream is not writeable"). Nothing in
// the libraries catches them; the programs' main functions print the text and end with
// status -1.
class TStreamException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class TStreamReadException : public TStreamException {
public:
    TStreamReadException() : TStreamException("Error reading from stream") {}
};
class TStreamWriteException : public TStreamException {
public:
    TStreamWriteException() : TStreamException("Error writing to stream") {}
};

// Root of all streams: the eight primitives, the only virtual members of a stream.
// Positions, sizes and counts are signed 32-bit; flags are 0 or 1.
class TIO : public TObject {
public:
    virtual int Eof();               // default: Pos() == Size()
    virtual int Pos();               // default: -1 (no position)
    virtual int Size();              // default: 0
    virtual int Seek(int position);  // default: -1
    // Pushes out buffered output; raises TStreamWriteException when it cannot.
    virtual void Flush();  // default: nothing
    // Releases the stream; raises TStreamWriteException when output it held could not
    // be written (the stream is released all the same). A second Close does nothing.
    virtual void Close();                              // default: nothing
    virtual int Read(void* buffer, int count);         // default: "Stream is not readable"
    virtual int Write(const void* buffer, int count);  // default: "Stream is not writeable"
};

// The typed layer: plain members built on Read, Write and Eof alone, so that they give
// the same results and raise the same errors on every stream. Numbers are
// little-endian, typed reads at the end of the data yield 0, characters are 8-bit. The
// typed writes store every byte or raise TStreamWriteException.
class TStream : public TIO {
public:
    // Fills buffer by repeated Read until count bytes arrived or Eof; a Read that
    // returns 0 before Eof raises TStreamReadException. Returns the requested count.
    int ReadBytes(void* buffer, int count);
    // Stores all of buffer by repeated Write; a Write that stores nothing raises
    // TStreamWriteException. Returns the requested count.
    int WriteBytes(const void* buffer, int count);
    // Reads and discards count bytes (at most 1024 per Read), stopping at Eof.
    int SkipBytes(int count);

    int ReadByte();
    void WriteByte(int value);
    int ReadShort();  // unsigned 0..65535, never sign-extended
    void WriteShort(int value);
    int ReadInt();
    void WriteInt(int value);
    int64_t ReadLong();
    void WriteLong(int64_t value);

    // The text's bytes, then CR LF, through Write; 1 when everything was stored, else 0.
    // Raises only what Write raises (a file stream whose full buffer cannot be written).
    int WriteLine(const Text& text);
    // Exactly count characters; missing bytes at the end become characters 0.
    Text ReadString(int count);
    // One byte per character (low 8 bits), no terminator.
    void WriteString(const Text& text);

private:
    template <int Width>
    uint64_t ReadLittleEndian();
    template <int Width>
    void WriteLittleEndian(uint64_t value);
    [[noreturn]] static void RaiseReadError();
    [[noreturn]] static void RaiseWriteError();
};

// The byte and number members are inline: where the bytes are there, a typed read is one
// Eof and one Read on the stream, a typed write one Write, with no call in between.
inline int TStream::ReadBytes(void* buffer, int count) {
    const int requested = count;
    auto* p = static_cast<unsigned char*>(buffer);
    while (count > 0 && Eof() == 0) {
        const int n = Read(p, count);
        if (n <= 0) RaiseReadError();
        p += n;
        count -= n;
    }
    return requested;
}

inline int TStream::WriteBytes(const void* buffer, int count) {
    const int requested = count;
    const auto* p = static_cast<const unsigned char*>(buffer);
    while (count > 0) {
        const int n = Write(p, count);
        if (n <= 0) RaiseWriteError();
        p += n;
        count -= n;
    }
    return requested;
}

// Width bytes into a zeroed buffer, assembled little-endian.
template <int Width>
inline uint64_t TStream::ReadLittleEndian() {
    unsigned char b[Width] = {};
    ReadBytes(b, Width);
    uint64_t v = 0;
    for (int i = Width - 1; i >= 0; --i) v = (v << 8) | b[i];
    return v;
}

template <int Width>
inline void TStream::WriteLittleEndian(uint64_t value) {
    unsigned char b[Width];
    for (int i = 0; i < Width; ++i) b[i] = static_cast<unsigned char>(value >> (8 * i));
    WriteBytes(b, Width);
}

inline int TStream::ReadByte() {
    return static_cast<int>(ReadLittleEndian<1>());
}
inline void TStream::WriteByte(int value) {
    WriteLittleEndian<1>(static_cast<uint32_t>(value));
}
inline int TStream::ReadShort() {
    return static_cast<int>(ReadLittleEndian<2>());
}
inline void TStream::WriteShort(int value) {
    WriteLittleEndian<2>(static_cast<uint32_t>(value));
}
inline int TStream::ReadInt() {
    return static_cast<int32_t>(static_cast<uint32_t>(ReadLittleEndian<4>()));
}
inline void TStream::WriteInt(int value) {
    WriteLittleEndian<4>(static_cast<uint32_t>(value));
}
inline int64_t TStream::ReadLong() {
    return static_cast<int64_t>(ReadLittleEndian<8>());
}
inline void TStream::WriteLong(int64_t value) {
    WriteLittleEndian<8>(static_cast<uint64_t>(value));
}
using StreamPtr = std::shared_ptr<TStream>;

// A path or an open stream, as the open functions take them. A default-constructed or
// null source opens to null.
class StreamSource {
public:
    StreamSource() = default;
    StreamSource(std::nullptr_t) {}
    StreamSource(Text path) : path_(std::move(path)), isPath_(true) {}
    StreamSource(const char16_t* path) : path_(path), isPath_(true) {}
    template <class S>
    requires std::derived_from<S, TStream> StreamSource(std::shared_ptr<S> stream)
        : stream_(std::move(stream)) {}

    bool IsPath() const { return isPath_; }
    const Text& Path() const { return path_; }
    const StreamPtr& Stream() const { return stream_; }

private:
    Text path_;
    StreamPtr stream_;
    bool isPath_ = false;
};

// A path (backslashes taken as slashes) opened read-only in binary mode, or a new
// non-owning view of a stream at its current position. Null when the file cannot be
// opened or the source is null; never raises.
StreamPtr OpenInputStream(const StreamSource& source);
// A path created or truncated for binary writing, or a view of a stream. Null on failure.
StreamPtr OpenOutputStream(const StreamSource& source);

// A text field of exactly length bytes, ending at its first zero byte. One Read of
// length bytes: a short read gives the empty text (the bytes read stay consumed). A
// negative length reads nothing and gives the empty text. A null stream gives "".
Text ReadFixedString(const StreamPtr& stream, int length);
// The text in a field of exactly length bytes, zero padded and cut to the length; a
// negative length means the text's length + 1.
void WriteFixedString(const StreamPtr& stream, const Text& text, int length);

// The file-system form of a path text: backslashes become slashes, one byte per
// character. Empty when the path holds a character 0 (no such file can exist).
std::string NativePath(const Text& path);

}  // namespace kelvarn
