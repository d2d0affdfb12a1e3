// Run-length coded streams: TRLEStream (control-byte packets, read and write),
// TRLEBStream (runs behind a flag byte), TRLEWStream (runs of words behind a flag word),
// and RlewExpand, which expands the flag-word coding into a plain file.
#pragma once

#include <cstdint>
#include <memory>

#include "archive/stream.h"

namespace kelvarn {

// Every coding starts with N, the decoded length in bytes (s32, little-endian; a
// negative N is an empty stream), followed by the coded data:
//   control-byte coding: packets; a control byte c of 0..127 is followed by one byte v
//     that stands for c + 3 copies of v, and c of 128..255 by c - 127 literal bytes;
//   flag-byte coding: bytes; the flag byte F is followed by a count byte n and a value
//     byte v that stand for n copies of v (n = 0: 256 copies); any other byte stands
//     for itself;
//   flag-word coding: the same with u16 words, count 0 meaning 65536 copies in
//     TRLEWStream and none in RlewExpand; decoded words are delivered low byte first.

// What the three decoding streams share: the decoded length and position, the state,
// and the underlying stream. Pos is the number of decoded bytes delivered; Seek is not
// supported (-1, nothing moves); Write stores nothing and returns 0. A closed stream
// (str released) reports Eof and delivers nothing.
class TRunLengthStream : public TStream {
public:
    int Pos() override { return FPos; }
    int Size() override { return FSize; }
    int Seek(int) override { return -1; }
    // Flush, then closes str (for a caller's stream only its view is released); Size
    // becomes 0 and Pos -1. A second Close does nothing more. A write error of the
    // flush or of str's Close is raised after the stream is closed.
    void Close() override;
    int Write(const void*, int) override { return 0; }
    // The next decoded byte (0..255), read from str without an Eof test; bytes that str
    // no longer holds read as 0.
    virtual int ReadOneByte() = 0;

protected:
    // A stream over str (null: closed) that decodes size bytes.
    TRunLengthStream(StreamPtr stream, int32_t size) : FSize(size), str(std::move(stream)) {}

    int32_t FSize = 0;  // N; 0 for a writer and after Close
    int32_t FPos = 0;   // decoded bytes delivered; -1 after Close
    uint8_t FState = 0;
    StreamPtr str;
};

// The control-byte coding, as a reader (ReadRLEStream) or a writer (WriteRLEStream).
class TRLEStream final : public TRunLengthStream {
public:
    // Where the reader stands in the current packet.
    struct Packet {
        uint8_t kind;   // 0 between packets, 1 a run, 2 literal bytes
        uint8_t left;   // bytes of the packet still to deliver
        uint8_t value;  // the control byte just read, or the repeated byte of a run
        bool operator==(const Packet&) const = default;
    };

    // A reader of size decoded bytes from str, which stands behind the length word.
    static std::shared_ptr<TRLEStream> Reader(StreamPtr str, int32_t size);
    // A writer into str, whose length word is at lengthPos (-1: nowhere to patch).
    static std::shared_ptr<TRLEStream> Writer(StreamPtr str, int32_t lengthPos);

    // Reader: Pos >= Size, or str is at its end and no byte of the current packet is
    // left. A writer is always at Eof.
    int Eof() override;
    // Writer: emits the pending packet, writes the count of bytes written into the
    // length word and returns to the end of the coded data; writing may go on after it.
    // The length word is where WriteRLEStream put it (offset 0 of a file); it is left as
    // it is when str cannot seek there. Reader: nothing.
    void Flush() override;
    // Up to count decoded bytes, stopping early at Eof; Pos advances by the count
    // returned. Runs are filled and literal packets copied in bulk, with the same
    // result and the same state as ReadOneByte byte by byte.
    int Read(void* buffer, int count) override;
    // Writer: encodes every byte and returns count. A reader or a closed writer stores
    // nothing and returns 0 (so WriteBytes raises TStreamWriteException).
    int Write(const void* buffer, int count) override;
    // Does not advance Pos. A writer delivers 0 and keeps its state.
    int ReadOneByte() override;
    // Encodes the low 8 bits of b (writer only; a reader ignores it).
    void WriteOneByte(int b);

    // Reader: the current packet. Writer: the state of the packet being written.
    Packet CurrentPacket() const { return {FState, FCounter, FValue}; }
    // Writer: the bytes written to the stream so far, as Flush stores them.
    int32_t ByteCount() const { return bytecount; }

private:
    TRLEStream(StreamPtr stream, int32_t size, bool writing, int32_t lengthPos)
        : TRunLengthStream(std::move(stream), size), FWriting(writing), FLengthPos(lengthPos) {}

    void WriteRepeatPacket();
    void AppendPendingCopies();

    // Reader: the control byte just read, then during a repeat run the repeated byte.
    // Writer: the byte of the current run of equal bytes.
    uint8_t FValue = 0;
    // Reader: bytes of the current packet still to deliver. Writer: length of the run.
    uint8_t FCounter = 0;
    // Writer: the literal packet under construction; element 0 takes the control byte.
    uint8_t buffer[130] = {};
    uint8_t bufpos = 1;     // writer: next free element of buffer
    int32_t bytecount = 0;  // writer: bytes written to the stream so far
    bool FWriting = false;
    int32_t FLengthPos = -1;  // writer: position of the length word in str
};
using RLEStreamPtr = std::shared_ptr<TRLEStream>;

// The flag-byte coding (reader only).
class TRLEBStream final : public TRunLengthStream {
public:
    // A reader of size decoded bytes from str with the flag byte flag.
    TRLEBStream(StreamPtr str, int32_t size, uint8_t flag)
        : TRunLengthStream(std::move(str), size), FlagValue(flag) {}

    int Eof() override;  // Pos >= Size
    int Read(void* buffer, int count) override;
    // Advances Pos by 1.
    int ReadOneByte() override;

private:
    uint8_t FValue = 0;    // the byte delivered last, or the byte being repeated
    uint8_t FCounter = 0;  // copies still to deliver after the one delivered last
    uint8_t FlagValue = 0;
};
using RLEBStreamPtr = std::shared_ptr<TRLEBStream>;

// The flag-word coding (reader only). With an odd N the stream ends after the low byte
// of its last word.
class TRLEWStream final : public TRunLengthStream {
public:
    // A reader of size decoded bytes from str with the flag word flag.
    TRLEWStream(StreamPtr str, int32_t size, uint16_t flag)
        : TRunLengthStream(std::move(str), size), FlagValue(flag) {}

    int Eof() override;  // Pos >= Size
    int Read(void* buffer, int count) override;
    // Advances Pos by 1.
    int ReadOneByte() override;

private:
    uint16_t FValue = 0;    // the current decoded word
    uint16_t FCounter = 0;  // copies of the word still to deliver after the current one
    uint16_t FlagValue = 0;
};
using RLEWStreamPtr = std::shared_ptr<TRLEWStream>;

// The open functions take a path (opened as a file, closed by Close) or an open stream
// (used through a view; Close leaves it open). They return null when the source or
// target cannot be opened and never show anything.

// Reads N as the Size; the source then stands just behind the length word.
RLEStreamPtr ReadRLEStream(const StreamSource& source);
// Writes a placeholder length word 0 at the target's position (offset 0 of a file) and
// patches it there on every Flush. The pending packet reaches str only through Flush or
// Close: a writer dropped without them loses it.
RLEStreamPtr WriteRLEStream(const StreamSource& target);
RLEBStreamPtr ReadRLEBStream(const StreamSource& source, uint8_t flag);
RLEWStreamPtr ReadRLEWStream(const StreamSource& source, uint16_t flag);

// Expands the flag-word coding of source into destination as plain u16 words without
// length word, until N bytes are written; a run is written whole even where it passes
// N. A source that ends early reads as zero words, which with a flag other than 0 are
// written as plain words until N is reached; with flag 0 the expansion ends where the
// source ends. Both are closed (views released) when done; nothing happens when either
// cannot be opened. A write error of the destination (also on closing a file) raises.
void RlewExpand(const StreamSource& source, const StreamSource& destination, uint16_t flag);

}  // namespace kelvarn
