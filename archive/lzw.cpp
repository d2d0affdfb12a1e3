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
// The dictionary is kept per code (prefix code, last byte, first byte, length), the
// prefix references of the classic slot layout; no string is stored. A string is spelt
// from its end backwards along the prefixes, in a loop, so no chain depth can exhaust the
// machine stack; into a memory stream it is mostly copied instead from where it already
// stands in the output. Codes that no valid stream holds end the data (see lzw.h).
#include "archive/lzw.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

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

inline uint32_t LittleEndian(uint32_t w) {
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap32(w);
    return w;
}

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
        if (pos_ >= 0 && end_ - pos_ >= 4) {
            uint32_t w;
            std::memcpy(&w, data_ + pos_, 4);
            pos_ += 4;
            return LittleEndian(w);
        }
        if (pos_ < 0 || pos_ >= end_) return 0;  // at the end (or closed): ReadInt gives 0
        uint32_t w = 0;
        for (int i = 0; pos_ < end_; ++i) w |= uint32_t(data_[pos_++]) << (8 * i);
        return w;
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
    uint8_t* Base() const { return nullptr; }

private:
    TStream& stream_;
};

// A memory stream as destination. The bytes are gathered in a buffer of the sink's own,
// which holds the 256 byte values in front of the output and some slack behind it, so
// that every string can be copied in whole 16-byte pieces; when the sink goes, the output
// is copied into the stream at its position and FPos and FSize are brought up to date,
// also when an exception leaves the decoder. A byte that finds no room in the stream
// raises TStreamWriteException exactly where WriteByte would; no other byte of the
// stream's buffer is touched.
class MemoryByteSink {
public:
    static constexpr int kOutput = 256 + 16;  // where the output starts in the buffer
    static constexpr int kSlack = 32;         // writable bytes behind the room

    // buffer: kOutput + room + kSlack bytes for the room behind the stream's position.
    MemoryByteSink(TMemoryStream& stream, uint8_t* buffer, int room)
        : stream_(stream), data_(buffer), closed_(stream.FPos < 0), start_(stream.FPos) {
        for (int c = 0; c < 256; ++c) data_[c] = static_cast<uint8_t>(c);
        pos_ = kOutput;
        end_ = kOutput + room;
    }
    ~MemoryByteSink() {
        // Like Write: FSize follows FPos even when the last write found no room.
        if (closed_ || (pos_ == kOutput && !failed_)) return;
        const int written = pos_ - kOutput;
        std::memcpy(stream_.FBuffer.data() + start_, data_ + kOutput, static_cast<size_t>(written));
        stream_.FPos = start_ + written;
        stream_.FSize = std::max(stream_.FSize, stream_.FPos);
    }
    MemoryByteSink(const MemoryByteSink&) = delete;
    MemoryByteSink& operator=(const MemoryByteSink&) = delete;

    // The room that the stream has behind its position (none when it is closed).
    static int Room(const TMemoryStream& stream) {
        return stream.FPos < 0 ? 0 : stream.Capacity() - stream.FPos;
    }

    void Put(uint8_t value) {
        if (pos_ >= end_) Fail();
        data_[pos_++] = value;
    }
    void Fill(uint8_t value, int count) {
        int n = std::min(count, end_ - pos_);
        std::memset(data_ + pos_, value, static_cast<size_t>(n));
        pos_ += n;
        if (n < count) Fail();
    }
    // Room for count bytes at the current position, taken as written, with kSlack more
    // bytes behind them that may be scribbled on; null when the count bytes do not all
    // fit (the caller then writes them one by one up to the failure).
    uint8_t* Claim(int count) {
        if (count > end_ - pos_) return nullptr;
        uint8_t* p = data_ + pos_;
        pos_ += count;
        return p;
    }
    // The buffer that Claim hands out parts of: byte c at index c (0..255), and every
    // byte once written stays.
    uint8_t* Base() const { return data_; }

private:
    [[noreturn]] void Fail() {
        failed_ = true;
        throw TStreamWriteException();
    }

    TMemoryStream& stream_;
    uint8_t* data_;
    bool closed_;
    bool failed_ = false;
    int start_;
    int pos_;
    int end_;
};

// --- The decoder ---

// One code's string: its prefix code (unused for a literal), length, last and first
// byte, and whether a byte 0x90 occurs in it.
struct Entry {
    uint16_t prefix;
    uint16_t length;
    uint8_t last;
    uint8_t first;
    uint8_t escape;
    uint8_t unused;
};

// The dictionary of one expansion; where each code's string stands in a direct sink's
// buffer (index into it, -1 when it stands nowhere as it is); the scratch buffer for
// strings that go through the run-length stage value by value (values up to 256).
struct Tables {
    Entry dict[kLastEntry + 1];
    int32_t at[kLastEntry + 1];
    uint16_t scratch[kMaxStringLength];
};

// The next code of the width; bits beyond the source read as zero.
template <class Source>
inline int ReadCode(Source& source, uint64_t& bits, int& bitCount, int width) {
    if (bitCount < width) {
        bits |= uint64_t(source.Word()) << bitCount;
        bitCount += 32;
    }
    const int code = static_cast<int>(bits & ((1u << width) - 1));
    bits >>= width;
    bitCount -= width;
    return code;
}

// The length bytes of the string of code into out, from the end backwards along the
// prefixes (no recursion, whatever the depth).
template <class T>
inline void Spell(const Entry* dict, int code, int length, T* out) {
    for (int i = length - 1; i >= 0; --i) {
        out[i] = dict[code].last;
        code = dict[code].prefix;
    }
}

// One expansion. The decoder state lives in locals of this one function: the output is
// stored through a byte pointer, which the compiler must assume may point at any state
// kept in memory.
template <class Source, class Sink, class In, class... SinkArgs>
void Expand(In& input, const int expected, Tables& tables, SinkArgs&&... sinkArgs) {
    if (expected <= 0) return;  // nothing expected: the expected bytes are all there
    Source source(input);
    Sink sink(std::forward<SinkArgs>(sinkArgs)...);
    Entry* const dict = tables.dict;
    uint16_t* const scratch = tables.scratch;
    int32_t* const at = tables.at;
    for (int c = 0; c < 256; ++c) {
        const uint8_t b = static_cast<uint8_t>(c);
        dict[c] = Entry{0, 1, b, b, c == kEscape, 0};
        at[c] = c;  // a direct sink's buffer starts with the 256 byte values
    }

    int count = 0;  // bytes written
    bool escapePending = false;
    uint8_t lastByte = 0;  // the byte that a run-length count repeats
    uint64_t bits = 0;     // bits taken from the source and not used yet
    int bitCount = 0;
    int width = 9;

    // Where strings stand in a direct sink's buffer, for copying them from there: a new
    // entry is its prefix's string followed by the first byte of the next string
    // written. So when the prefix went out as it is and the next string follows it as it
    // is, the entry stands where its prefix was written.
    uint8_t* const base = sink.Base();
    int candidate = -1;      // the entry defined last, while the next string is awaited
    int candidateAt = -1;    // where its prefix stands (-1: nowhere as it is)
    int candidateNext = -1;  // where the next string must start to complete it

    int pending = ReadCode(source, bits, bitCount, width);
    // A first code can only be a literal: after 256 (end) or a dictionary code there is
    // no data.
    if (pending >= kEndCode) return;
    int next = kFirstEntry;  // the entry being defined; pending is its prefix
    for (;;) {
        const int code = ReadCode(source, bits, bitCount, width);
        // Up to two strings are written per code: the pending one, and at the moment the
        // dictionary fills, the code's own.
        int strings[2];
        int n = 0;
        int defined = -1;
        bool last = false;
        if (next <= kLastEntry) {
            strings[n++] = pending;
            // The end code, or a code above the entry being defined (no valid stream has
            // one): the pending string is the last of the data.
            if (code == kEndCode || code > next) {
                last = true;
            } else {
                Entry& e = dict[next];
                const Entry& p = dict[pending];
                e.prefix = static_cast<uint16_t>(pending);
                e.length = static_cast<uint16_t>(p.length + 1);
                e.first = p.first;
                // The code may be the entry itself, whose first byte is its prefix's.
                e.last = dict[code].first;
                e.escape = p.escape || e.last == kEscape;
                defined = next;
                pending = code;
                ++next;
                if (next == 512 || next == 1024 || next == 2048)
                    ++width;
                else if (next == kLastEntry + 1)
                    strings[n++] = code;  // full: from here codes are written at once
            }
        } else {
            // Full dictionary: 256 is no end code but the value 256 of the run-length
            // stage (a zero byte, or a count that repeats up to 255 times).
            strings[n++] = code;
        }

        for (int k = 0; k < n; ++k) {
            const int s = strings[k];
            int length = 1;
            int start = -1;  // where the string went out as it is, if it did
            if (s == kEndCode) {
                scratch[0] = kEndCode;
            } else {
                length = dict[s].length;
                // No escape pending and none in the string: its bytes go out as they are.
                uint8_t* out = nullptr;
                if (!escapePending && !dict[s].escape) out = sink.Claim(length);
                if (out) {
                    start = static_cast<int>(out - base);
                    if (candidate >= 0) {
                        at[candidate] = start == candidateNext ? candidateAt : -1;
                        candidate = -1;
                    }
                    const int from = at[s];
                    if (from >= 0 && start - from >= 16) {
                        // Whole 16-byte pieces: the bytes behind the string are slack,
                        // written over by the strings that follow.
                        for (int i = 0; i < length; i += 16)
                            std::memcpy(out + i, base + from + i, 16);
                    } else if (from >= 0) {
                        // Close behind, like the entry that this very string completed
                        // (its last byte is its first): forward, byte by byte.
                        for (int i = 0; i < length; ++i) out[i] = base[from + i];
                    } else {
                        Spell(dict, s, length, out);
                    }
                    lastByte = dict[s].last;
                    count += length;
                } else {
                    Spell(dict, s, length, scratch);
                }
            }
            if (start < 0) {
                if (candidate >= 0) at[candidate] = -1;
                candidate = -1;
                // The run-length stage: 0x90 0 is one byte 0x90, 0x90 n repeats the byte
                // written last until it occurs n times, stopping at the expected size.
                for (int i = 0; i < length; ++i) {
                    const int value = scratch[i];
                    if (escapePending) {
                        escapePending = false;
                        if (value == 0) {
                            lastByte = kEscape;
                            sink.Put(kEscape);
                            ++count;
                        } else {
                            const int repeats = std::min(value - 1, std::max(0, expected - count));
                            if (repeats > 0) {
                                sink.Fill(lastByte, repeats);
                                count += repeats;
                            }
                        }
                    } else if (value == kEscape) {
                        escapePending = true;
                    } else {
                        lastByte = static_cast<uint8_t>(value & 0xFF);
                        sink.Put(lastByte);
                        ++count;
                    }
                }
            }
            if (k == 0 && defined >= 0) {
                candidate = defined;
                candidateAt = start;
                candidateNext = start + length;
                at[defined] = -1;
            }
        }
        if (last || count >= expected) return;
    }
}

template <class Source, class In>
void ExpandTo(In& input, TStream& destinationView, TMemoryStream* destination, int expectedSize) {
    // About 50 KB: on the heap, so that deep call stacks (fuzzers) stay small.
    auto tables = std::make_unique<Tables>();
    if (destination) {
        const int room = MemoryByteSink::Room(*destination);
        std::vector<uint8_t> buffer(
            static_cast<size_t>(MemoryByteSink::kOutput + room + MemoryByteSink::kSlack));
        Expand<Source, MemoryByteSink>(input, expectedSize, *tables, *destination, buffer.data(),
                                       room);
    } else {
        Expand<Source, StreamByteSink>(input, expectedSize, *tables, destinationView);
    }
}

}  // namespace

void LzwExpand(const StreamSource& source, const StreamSource& destination, int expectedSize) {
    StreamPtr in = OpenInputStream(source);
    if (!in) return;
    StreamPtr out = OpenOutputStream(destination);
    if (!out) {
        in->Close();
        return;
    }
    // A view only forwards to its stream, so memory streams given directly are read and
    // written in place; the results and errors are those of ReadInt and WriteByte.
    auto* memoryIn = dynamic_cast<TMemoryStream*>(source.Stream().get());
    auto* memoryOut = dynamic_cast<TMemoryStream*>(destination.Stream().get());
    if (memoryIn == memoryOut) memoryIn = memoryOut = nullptr;  // one stream both ways
    if (memoryIn)
        ExpandTo<MemoryWordSource>(*memoryIn, *out, memoryOut, expectedSize);
    else
        ExpandTo<StreamWordSource>(*in, *out, memoryOut, expectedSize);
    in->Close();
    out->Close();
}

}  // namespace kelvarn
