// The LZW decoder of compressed archive entries with its run-length stage (escape 0x90).
//
// Packed data: codes packed least significant bit first, taken from the source as
// little-endian 32-bit words (missing bytes read as 0). The 1st to 256th codes have 9
// bits, the 257th to 768th 10, the 769th to 1792nd 11, all later ones 12. Code 256 ends
// the data until the dictionary is full; every code after the first defines the next
// dictionary entry (257 upwards) as the previous code's string followed by the first
// byte of its own string, until entry 4095 exists. Output runs one code behind the input
// until then; from then on every code is written as soon as it is read.
//
// The dictionary is kept per code (prefix code, last byte, first byte, length): the same
// prefix references as the slot layout of the original decoder, so strings are produced
// by following prefixes, never stored. Strings are written from the end backwards in a
// loop, so no chain depth can exhaust the machine stack.
#include "archive/lzw.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "archive/memory_stream.h"

namespace kelvarn {

namespace {

constexpr int kEndCode = 256;
constexpr int kFirstEntry = 257;
constexpr int kLastEntry = 4095;
constexpr int kEscape = 0x90;
// No string is longer than the number of entries plus its first byte.
constexpr int kMaxStringLength = kLastEntry - kFirstEntry + 2;

// --- Sources: where the 32-bit words of packed data come from ---

// Any stream, one ReadInt per word (raises what the stream raises).
class StreamWordSource {
public:
    explicit StreamWordSource(TStream& stream) : stream_(stream) {}
    uint32_t Word() { return static_cast<uint32_t>(stream_.ReadInt()); }

private:
    TStream& stream_;
};

// A memory stream read straight from its buffer. Positions advance as ReadInt would move
// them (up to four bytes while bytes remain before FSize); the stream's FPos is brought up
// to date when the source goes out of scope, also when an exception leaves the decoder.
class MemoryWordSource {
public:
    explicit MemoryWordSource(TMemoryStream& stream) : stream_(stream), pos_(stream.FPos) {
        data_ = stream.FBuffer.data();
        end_ = std::min(stream.FSize, stream.Capacity());
    }
    ~MemoryWordSource() { stream_.FPos = pos_; }
    MemoryWordSource(const MemoryWordSource&) = delete;
    MemoryWordSource& operator=(const MemoryWordSource&) = delete;

    uint32_t Word() {
        if (pos_ < 0 || pos_ >= end_) return 0;  // at the end (or closed): ReadInt gives 0
        unsigned char b[4] = {0, 0, 0, 0};
        int n = std::min(4, end_ - pos_);
        std::memcpy(b, data_ + pos_, static_cast<size_t>(n));
        pos_ += n;
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }

private:
    TMemoryStream& stream_;
    const uint8_t* data_;
    int pos_;
    int end_;
};

// --- Sinks: where the expanded bytes go, with WriteByte's failure behaviour ---

// Any stream, one WriteByte per byte.
class StreamByteSink {
public:
    explicit StreamByteSink(TStream& stream) : stream_(stream) {}
    void Put(uint8_t value) { stream_.WriteByte(value); }
    void Fill(uint8_t value, int count) {
        for (int i = 0; i < count; ++i) stream_.WriteByte(value);
    }
    // No direct access: strings are written byte by byte.
    uint8_t* Claim(int) { return nullptr; }

private:
    TStream& stream_;
};

// A memory stream written straight into its buffer. A byte that finds no room raises
// TStreamWriteException exactly where WriteByte would; FPos and FSize are brought up to
// date when the sink goes out of scope.
class MemoryByteSink {
public:
    explicit MemoryByteSink(TMemoryStream& stream)
        : stream_(stream), data_(stream.FBuffer.data()), closed_(stream.FPos < 0) {
        // A closed stream (FPos -1) takes nothing and keeps its state.
        pos_ = closed_ ? 0 : stream.FPos;
        capacity_ = closed_ ? 0 : stream.Capacity();
    }
    ~MemoryByteSink() {
        // Like Write: FSize follows FPos even when the last write found no room.
        if (touched_ && !closed_) {
            stream_.FPos = pos_;
            stream_.FSize = std::max(stream_.FSize, pos_);
        }
    }
    MemoryByteSink(const MemoryByteSink&) = delete;
    MemoryByteSink& operator=(const MemoryByteSink&) = delete;

    void Put(uint8_t value) {
        touched_ = true;
        if (pos_ >= capacity_) throw TStreamWriteException();
        data_[pos_++] = value;
    }
    void Fill(uint8_t value, int count) {
        touched_ = true;
        int n = std::min(count, capacity_ - pos_);
        std::memset(data_ + pos_, value, static_cast<size_t>(n));
        pos_ += n;
        if (n < count) throw TStreamWriteException();
    }
    // Room for count bytes at the current position, taken as written; null when the
    // bytes do not all fit (the caller then writes them one by one up to the failure).
    uint8_t* Claim(int count) {
        touched_ = true;
        if (count > capacity_ - pos_) return nullptr;
        uint8_t* p = data_ + pos_;
        pos_ += count;
        return p;
    }

private:
    TMemoryStream& stream_;
    uint8_t* data_;
    bool closed_;
    bool touched_ = false;
    int pos_;
    int capacity_;
};

// --- The decoder ---

template <class Source, class Sink>
class LzwDecoder {
public:
    LzwDecoder(Source& source, Sink& sink, int expectedSize)
        : source_(source), sink_(sink), expected_(expectedSize) {
        for (int c = 0; c < 256; ++c) {
            prefix_[c] = 0;
            last_[c] = first_[c] = static_cast<uint8_t>(c);
            length_[c] = 1;
            hasEscape_[c] = c == kEscape;
        }
    }

    void Run() {
        // Nothing is expected: the expected number of bytes is already there.
        if (expected_ <= 0) return;
        int pending = LzwReadCode();
        // A first code can only be a literal: with 256 (end) or a dictionary code there
        // is no data.
        if (pending >= kEndCode) return;
        int next = kFirstEntry;  // the entry being defined; pending is its prefix
        for (;;) {
            const int code = LzwReadCode();
            if (next <= kLastEntry) {
                // The end code, or a code above the entry being defined (no valid stream
                // has one): the pending string is the last of the data.
                if (code == kEndCode || code > next) {
                    LzwWriteString(pending);
                    return;
                }
                LzwWriteString(pending);
                Define(next, pending, code);
                pending = code;
                ++next;
                if (next == 512 || next == 1024 || next == 2048) {
                    ++width_;
                } else if (next == kLastEntry + 1) {
                    LzwWriteString(code);  // full: from here codes are written at once
                }
            } else {
                // Full dictionary: 256 is no end code but the value 256 of the run-length
                // stage (a zero byte, or a count that repeats up to 255 times).
                LzwWriteString(code);
            }
            if (count_ >= expected_) return;
        }
    }

private:
    // The next code of width_ bits; bits beyond the source read as zero.
    int LzwReadCode() {
        if (bitCount_ < width_) {
            bits_ |= uint64_t(source_.Word()) << bitCount_;
            bitCount_ += 32;
        }
        int code = static_cast<int>(bits_ & ((1u << width_) - 1));
        bits_ >>= width_;
        bitCount_ -= width_;
        return code;
    }

    void Define(int entry, int prefix, int tail) {
        prefix_[entry] = static_cast<uint16_t>(prefix);
        first_[entry] = first_[prefix];
        // The tail may be the entry itself, whose first byte is its prefix's.
        last_[entry] = first_[tail];
        length_[entry] = static_cast<uint16_t>(length_[prefix] + 1);
        hasEscape_[entry] = hasEscape_[prefix] || last_[entry] == kEscape;
    }

    // The string of a code through the run-length stage. Codes 0..255 are one byte;
    // 256 reaches here only with a full dictionary and goes to the stage as 256.
    void LzwWriteString(int code) {
        if (code == kEndCode) {
            LzwPutByte(kEndCode);
            return;
        }
        const int length = length_[code];
        if (!escapePending_ && !hasEscape_[code]) {
            // No escape in or before the string: every byte is written as it is.
            if (uint8_t* out = sink_.Claim(length)) {
                Spell(code, length, out);
                lastByte_ = out[length - 1];
                count_ += length;
                return;
            }
        }
        Spell(code, length, scratch_);
        for (int i = 0; i < length; ++i) LzwPutByte(scratch_[i]);
    }

    // Writes the length bytes of the string of code to out, from the end backwards.
    void Spell(int code, int length, uint8_t* out) const {
        for (int i = length - 1; i >= 0; --i) {
            out[i] = last_[code];
            code = prefix_[code];
        }
    }

    // The run-length stage: 0x90 0 is one byte 0x90, 0x90 n repeats the byte written
    // last until it occurs n times, stopping at the expected size.
    void LzwPutByte(int value) {
        if (escapePending_) {
            escapePending_ = false;
            if (value == 0) {
                lastByte_ = kEscape;
                sink_.Put(kEscape);
                ++count_;
            } else {
                int repeats = std::min(value - 1, std::max(0, expected_ - count_));
                if (repeats > 0) {
                    sink_.Fill(lastByte_, repeats);
                    count_ += repeats;
                }
            }
        } else if (value == kEscape) {
            escapePending_ = true;
        } else {
            lastByte_ = static_cast<uint8_t>(value & 0xFF);
            sink_.Put(lastByte_);
            ++count_;
        }
    }

    Source& source_;
    Sink& sink_;
    const int expected_;
    int count_ = 0;
    bool escapePending_ = false;
    uint8_t lastByte_ = 0;

    uint64_t bits_ = 0;
    int bitCount_ = 0;
    int width_ = 9;

    uint16_t prefix_[kLastEntry + 1];
    uint8_t last_[kLastEntry + 1];
    uint8_t first_[kLastEntry + 1];
    uint16_t length_[kLastEntry + 1];
    bool hasEscape_[kLastEntry + 1];
    uint8_t scratch_[kMaxStringLength];
};

template <class Source, class Sink>
void Decode(Source& source, Sink& sink, int expectedSize) {
    // About 30 KB of state: on the heap, so that deep call stacks (fuzzers) stay small.
    auto decoder = std::make_unique<LzwDecoder<Source, Sink>>(source, sink, expectedSize);
    decoder->Run();
}

template <class Source>
void DecodeTo(Source& source, TStream& destinationView, TMemoryStream* destination,
              int expectedSize) {
    if (destination) {
        MemoryByteSink sink(*destination);
        Decode(source, sink, expectedSize);
    } else {
        StreamByteSink sink(destinationView);
        Decode(source, sink, expectedSize);
    }
}

}  // namespace

int LzwExpand(const StreamSource& source, const StreamSource& destination, int expectedSize) {
    StreamPtr in = OpenInputStream(source);
    if (!in) return 0;
    StreamPtr out = OpenOutputStream(destination);
    if (!out) {
        in->Close();
        return 0;
    }
    // A view only forwards to its stream, so memory streams given directly are read and
    // written in place; the results and errors are those of ReadInt and WriteByte.
    auto* memoryIn = dynamic_cast<TMemoryStream*>(source.Stream().get());
    auto* memoryOut = dynamic_cast<TMemoryStream*>(destination.Stream().get());
    if (memoryIn == memoryOut) memoryIn = memoryOut = nullptr;  // one stream both ways
    if (memoryIn) {
        MemoryWordSource words(*memoryIn);
        DecodeTo(words, *out, memoryOut, expectedSize);
    } else {
        StreamWordSource words(*in);
        DecodeTo(words, *out, memoryOut, expectedSize);
    }
    in->Close();
    out->Close();
    return 0;
}

}  // namespace kelvarn
