// The LZW decoder of compressed archive entries with its run-length stage (escape 0x90).
//
// Packed data: codes packed least significant bit first, taken from the source as
// little-endian 32-bit words (missing bytes read as 0); from a memory stream the same bits
// are read as one little-endian bit string. The 1st to 256th codes have 9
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
// stands in the output, straight in the destination's buffer. Codes that no valid stream
// holds end the data (see lzw.h).
#include "archive/lzw.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "archive/lzw_format.h"
#include "archive/memory_stream.h"

namespace kelvarn {

namespace {

using lzw::kEndCode;
using lzw::kEscape;
using lzw::kFirstEntry;
using lzw::kLastEntry;
// No string is longer than the number of entries plus its first byte.
constexpr int kMaxStringLength = kLastEntry - kFirstEntry + 2;

// --- Sources: where the codes come from ---

// Any stream, one ReadInt per 32-bit word (raises what the stream raises), the bits not
// used yet kept in a buffer.
class StreamCodeSource {
public:
    static constexpr bool kRaises = true;  // ReadInt may raise a read error
    explicit StreamCodeSource(TStream& stream) : stream_(stream) {}
    int Code(int width) {
        if (bitCount_ < width) {
            bits_ |= uint64_t(static_cast<uint32_t>(stream_.ReadInt())) << bitCount_;
            bitCount_ += 32;
        }
        const int code = static_cast<int>(bits_ & ((1u << width) - 1));
        bits_ >>= width;
        bitCount_ -= width;
        return code;
    }
    void Commit() const {}

private:
    TStream& stream_;
    uint64_t bits_ = 0;
    int bitCount_ = 0;
};

// A memory stream read straight from its buffer, as a little-endian bit string: the code
// at bit position t is bits t.. of the 8 bytes from byte t / 8 on, one unaligned load and
// a shift, no branch but for the last bytes (which read as 0 beyond Size). Commit gives
// the stream the position that reading 32-bit words with ReadInt as they are needed
// gives: ceil(t / 32) words on, no further than Size.
class MemoryCodeSource {
public:
    static constexpr bool kRaises = false;
    explicit MemoryCodeSource(TMemoryStream& stream) : stream_(&stream), start_(stream.Pos()) {
        data_ = std::as_const(stream).Data();
        const int end = std::min(stream.Size(), stream.Capacity());
        // Closed (Pos -1) or at the end: every bit reads as 0 and the position stays.
        bytes_ = start_ >= 0 && start_ < end ? end - start_ : 0;
        if (bytes_ > 0) data_ += start_;
        fastBits_ = bytes_ >= 8 ? int64_t(bytes_ - 8) * 8 : -1;
    }
    void Commit() const {
        // Within the data, so Seek lands exactly there.
        if (bytes_ > 0)
            stream_->Seek(start_ +
                          static_cast<int>(std::min<int64_t>(bytes_, (bit_ + 31) / 32 * 4)));
    }
    int Code(int width) {
        uint64_t w;
        if (bit_ <= fastBits_) {
            w = Window(bit_);
        } else {
            w = 0;
            for (int64_t i = 0, at = bit_ >> 3; i < 8 && at + i < bytes_; ++i)
                w |= uint64_t(data_[at + i]) << (8 * i);
        }
        const int code = static_cast<int>((w >> (bit_ & 7)) & ((1u << width) - 1));
        bit_ += width;
        return code;
    }
    // For a loop that reads codes itself, in a local copy of the bit position: the
    // position, the last one that Window may load from, the 8 bytes from bit's byte on,
    // and the position the loop reached.
    int64_t Bit() const { return bit_; }
    int64_t FastBits() const { return fastBits_; }
    uint64_t Window(int64_t bit) const {
        uint64_t w;
        std::memcpy(&w, data_ + (bit >> 3), 8);
        if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
        return w;
    }
    void MoveTo(int64_t bit) { bit_ = bit; }

private:
    TMemoryStream* stream_;
    const uint8_t* data_;
    int start_;
    int bytes_;         // bytes from start_ to the end of the data
    int64_t fastBits_;  // the last bit position from which 8 whole bytes can be loaded
    int64_t bit_ = 0;   // bits taken so far
};

// --- Sinks: where the expanded bytes go, with WriteByte's failure behaviour ---

// Any stream, one WriteByte per byte.
class StreamByteSink {
public:
    static constexpr bool kDirect = false;
    explicit StreamByteSink(TStream& stream) : stream_(stream) {}
    void Commit() const {}
    void Put(uint8_t value) { stream_.WriteByte(value); }
    void Fill(uint8_t value, int count) {
        for (int i = 0; i < count; ++i) stream_.WriteByte(value);
    }
    void Write(const uint8_t* bytes, int count) {
        for (int i = 0; i < count; ++i) stream_.WriteByte(bytes[i]);
    }
    // No direct access: strings are written byte by byte.
    uint8_t* Claim(int) { return nullptr; }
    int End() const { return 0; }
    int Position() const { return 0; }
    uint8_t* Base() const { return nullptr; }

private:
    TStream& stream_;
};

[[noreturn]] __attribute__((noinline)) void ThrowWriteError() {
    throw TStreamWriteException();
}

// count bytes (1 or more) of value at out: the short runs of the run-length stage in a
// few whole-word stores rather than a call.
inline void FillBytes(uint8_t* out, uint8_t value, int count) {
    if (count >= 16) {
        std::memset(out, value, static_cast<size_t>(count));
        return;
    }
    const uint64_t word = 0x0101010101010101ull * value;
    if (count >= 8) {
        std::memcpy(out, &word, 8);
        std::memcpy(out + count - 8, &word, 8);
    } else if (count >= 4) {
        const auto half = static_cast<uint32_t>(word);
        std::memcpy(out, &half, 4);
        std::memcpy(out + count - 4, &half, 4);
    } else {
        out[0] = out[count / 2] = out[count - 1] = value;
    }
}

// count bytes (1 or more) from src to out, which do not overlap; exactly those bytes are
// written, in a few whole-word moves rather than a call for the short strings of LZW.
__attribute__((always_inline)) inline void CopyBytes(uint8_t* out, const uint8_t* src, int count) {
    auto move = [&](int at, auto word) {
        std::memcpy(&word, src + at, sizeof word);
        std::memcpy(out + at, &word, sizeof word);
    };
    if (count >= 16) {
        struct Piece {
            uint64_t a, b;
        };
        for (int i = 0; i + 16 < count; i += 16) move(i, Piece{});
        move(count - 16, Piece{});
    } else if (count >= 8) {
        move(0, uint64_t{});
        move(count - 8, uint64_t{});
    } else if (count >= 4) {
        move(0, uint32_t{});
        move(count - 4, uint32_t{});
    } else {
        out[0] = src[0];
        out[count / 2] = src[count / 2];
        out[count - 1] = src[count - 1];
    }
}

// A memory stream as destination, written straight into its buffer from its position
// on; Commit gives the stream its position and Size. A byte that finds no room raises
// TStreamWriteException exactly where WriteByte would; no byte of the buffer is touched
// that the output does not write.
class MemoryByteSink {
public:
    static constexpr bool kDirect = true;  // Claim hands out room in the buffer
    explicit MemoryByteSink(TMemoryStream& stream)
        : stream_(&stream), data_(stream.Data()), closed_(stream.Pos() < 0) {
        start_ = pos_ = closed_ ? 0 : stream.Pos();
        end_ = closed_ ? 0 : std::max(pos_, stream.Capacity());
    }
    void Commit() const {
        // Like Write: Size follows the position even when the last write found no room.
        // The position is within the capacity, so Seek lands exactly there.
        if (closed_ || (pos_ == start_ && !failed_)) return;
        stream_->Seek(pos_);
        stream_->SetSize(std::max(stream_->Size(), pos_));
    }

    void Put(uint8_t value) {
        if (pos_ >= end_) Fail();
        data_[pos_++] = value;
    }
    void Fill(uint8_t value, int count) {
        const int n = std::min(count, end_ - pos_);
        if (n > 0) FillBytes(data_ + pos_, value, n);
        pos_ += std::max(n, 0);
        if (n < count) Fail();
    }
    // count bytes (1 or more) from bytes, which lie outside the buffer.
    void Write(const uint8_t* bytes, int count) {
        const int n = std::min(count, end_ - pos_);
        if (n > 0) CopyBytes(data_ + pos_, bytes, n);
        pos_ += std::max(n, 0);
        if (n < count) Fail();
    }
    // Room for count bytes at the current position, taken as written; null when they do
    // not all fit (the caller then writes them one by one up to the failure).
    uint8_t* Claim(int count) {
        if (count > end_ - pos_) return nullptr;
        uint8_t* p = data_ + pos_;
        pos_ += count;
        return p;
    }
    // The position moved on to pos by bytes written straight into the buffer.
    void MoveTo(int pos) { pos_ = pos; }
    // The room behind the position: bytes up to this index can be written.
    int End() const { return end_; }
    int Position() const { return pos_; }
    // The buffer that Claim hands out parts of; every byte once written stays.
    uint8_t* Base() const { return data_; }

private:
    void Fail() {
        failed_ = true;
        ThrowWriteError();
    }

    TMemoryStream* stream_;
    uint8_t* data_;
    bool closed_;
    bool failed_ = false;
    int start_;
    int pos_;
    int end_;
};

// --- The decoder ---

// One code's string: where it stands as it is in a direct sink's buffer (index into it,
// -1 when nowhere), its length with bit 15 set when a byte 0x90 occurs in it (it then
// goes through the run-length stage), and its last and first byte. Eight bytes, so that
// the dictionary the decoding loop reads fits a first-level cache of 32 KiB; the prefix
// codes, which only spelling reads, are kept apart.
struct Entry {
    int32_t at;
    uint16_t length;
    uint8_t last;
    uint8_t first;
};
constexpr uint16_t kEscapeBit = 0x8000;

inline int LengthOf(const Entry& e) {
    return e.length & ~kEscapeBit;
}
inline bool HasEscape(const Entry& e) {
    return (e.length & kEscapeBit) != 0;
}

// What the run-length stage made of one code's string, from a state with or without an
// escape pending before it: where its bytes went out in a direct sink's buffer (-1 when
// not kept), their count, and how many of them come first as repeats of the byte written
// before the string, shifted left by one, with bit 0 set when the string leaves an
// escape pending (0 for a string that goes out as it is). Those repeats are all that
// depends on anything before the string: the bytes after them are the string's own.
// Kept only for a stage that the expected size did not cut short and that gives at most
// kMaxStaged bytes. Once the dictionary is full the strings that go out as they are have
// their place here too, for the state without an escape pending.
struct Staged {
    int32_t at;
    uint16_t length;
    uint16_t repeatsPending;
};
constexpr int kMaxStaged = 0x7FFF;
static_assert(kMaxStringLength <= kMaxStaged, "every string's place fits");
inline int RepeatsOf(const Staged& st) {
    return st.repeatsPending >> 1;
}
inline bool LeavesPending(const Staged& st) {
    return (st.repeatsPending & 1) != 0;
}

// Where a string that goes out as it is stands, as the stage from no escape pending.
inline Staged PlaceOf(const Entry& e) {
    return e.at >= 0 ? Staged{e.at, static_cast<uint16_t>(LengthOf(e)), 0} : Staged{-1, 0, 0};
}

// The dictionary of one expansion with each entry's prefix code (unused for a literal),
// the stage of each string from each state (staged[pending][code]), and the scratch
// buffer into which strings that go through the run-length stage are spelt (their
// values are bytes: the value 256 is the string of code 256 alone).
struct Tables {
    Entry dict[kLastEntry + 1];
    uint16_t prefix[kLastEntry + 1];
    uint8_t scratch[kMaxStringLength];
    Staged staged[2][kLastEntry + 1];
};

// The length bytes of the string of code into out, from the end backwards along the
// prefixes (no recursion, whatever the depth).
template <class T>
inline void Spell(const Tables& tables, int code, int length, T* out) {
    for (int i = length - 1; i >= 0; --i) {
        out[i] = tables.dict[code].last;
        code = tables.prefix[code];
    }
}

// count bytes (0 or more) that stand at src, before out, copied to out in whole 16-byte
// pieces, at least one: up to 16 bytes behind them are written over. Each piece is loaded whole
// before it is stored: a short string close behind the output shares its piece's tail with the
// piece being written, and those tail bytes are scribble. Longer strings stand at least
// their length behind, so no later piece reads what an earlier one wrote.
inline void CopyPieces(uint8_t* out, const uint8_t* src, int count) {
    int i = 0;
    do {
        struct Piece {
            uint64_t a, b;
        } piece;
        std::memcpy(&piece, src + i, 16);
        std::memcpy(out + i, &piece, 16);
        i += 16;
    } while (i < count);
}

// count bytes (0 or more) of value at out in whole 16-byte pieces, at least one: up to 16
// bytes behind them are written over.
inline void FillPieces(uint8_t* out, uint8_t value, int count) {
    const uint64_t word = 0x0101010101010101ull * value;
    int i = 0;
    do {
        std::memcpy(out + i, &word, 8);
        std::memcpy(out + i + 8, &word, 8);
        i += 16;
    } while (i < count);
}

// One expansion. The decoder state lives in locals of this one function: the output is
// stored through a byte pointer, which the compiler must assume may point at any state
// kept in memory.
//
// A string that goes out as it is (no escape pending and no 0x90 in it) is copied from
// where it already stands in the output: a new entry is its prefix's string followed by
// the first byte of the next string written, so while both go out as they are, the entry
// stands where its prefix was written. A string that goes through the run-length stage
// leaves the entry defined before it standing nowhere; such entries are spelt.
template <class Source, class Sink, class In, class... SinkArgs>
void Expand(In& input, const int expected, Tables& tables, SinkArgs&&... sinkArgs) {
    if (expected <= 0) return;  // nothing expected: the expected bytes are all there
    Source source(input);
    Sink sink(std::forward<SinkArgs>(sinkArgs)...);
    Entry* const dict = tables.dict;
    uint8_t* const scratch = tables.scratch;
    for (int c = 0; c < 256; ++c) {
        const uint8_t b = static_cast<uint8_t>(c);
        dict[c] = Entry{-1, static_cast<uint16_t>(c == kEscape ? 1 | kEscapeBit : 1), b, b};
    }
    dict[kEndCode] = Entry{-1, 1 | kEscapeBit, 0, 0};  // a value of the run-length stage
    for (int c = 0; c < kFirstEntry; ++c) tables.staged[0][c].at = tables.staged[1][c].at = -1;

    int count = 0;  // bytes written
    bool escapePending = false;
    uint8_t lastByte = 0;  // the byte that a run-length count repeats
    int width = lzw::kFirstWidth;
    int growAt = lzw::kFirstWidening;  // the entry whose definition widens the codes (4096: full)
    uint8_t* const base = sink.Base();

    auto readCode = [&]() __attribute__((always_inline)) {
        return source.Code(width);
    };

    int defined = -1;  // the entry defined last, waiting for the next string to complete it
    // Writes the string of code s; returns where it went out as it is, or -1.
    auto write = [&](int s) __attribute__((always_inline)) {
        Entry& e = dict[s];
        const int length = LengthOf(e);
        if (!escapePending && !HasEscape(e)) {
            if (uint8_t* __restrict out = sink.Claim(length)) {
                const int start = static_cast<int>(out - base);
                if (length == 1) {
                    out[0] = e.last;
                    e.at = start;  // from now on it stands here
                } else if (e.at < 0) {
                    Spell(tables, s, length, out);
                    e.at = start;  // from now on it stands here
                } else if (e.at + length <= start) {
                    CopyBytes(out, base + e.at, length);
                } else {
                    // The entry defined last, completed by this very string: its last
                    // byte is its first, which this copy writes first.
                    CopyBytes(out, base + e.at, length - 1);
                    out[length - 1] = base[e.at];
                }
                lastByte = e.last;
                count += length;
                return start;
            }
        }
        // The string's first byte follows the entry defined last as it is only when no
        // escape is pending and the string does not start with one; otherwise that entry
        // stands nowhere.
        if ((escapePending || e.first == kEscape || s == kEndCode) && defined >= 0)
            dict[defined].at = -1;
        // Its stage from this state went out before: the repeats of the byte written
        // last, then the rest copied from where they went out, as long as the expected
        // size cannot cut it short.
        if constexpr (Sink::kDirect) {
            const Staged& st = tables.staged[escapePending][s];
            const int n = st.length, repeats = RepeatsOf(st);
            if (st.at >= 0 && count + n <= expected) {
                if (uint8_t* __restrict out = sink.Claim(n)) {
                    if (repeats > 0) FillBytes(out, lastByte, repeats);
                    if (n > repeats) {
                        CopyBytes(out + repeats, base + st.at + repeats, n - repeats);
                        lastByte = out[n - 1];
                    }
                    count += n;
                    escapePending = LeavesPending(st);
                    return -1;
                }
            }
        }
        const bool pendingBefore = escapePending;
        const int start = sink.Position();
        int ownFrom = -1;  // where the first byte of the string's own went out
        // 0x90 0 is one byte 0x90, 0x90 n repeats the byte written last until it occurs n
        // times, stopping at the expected size.
        auto counted = [&](int value) __attribute__((always_inline)) {
            if (value == 0) {
                if (ownFrom < 0) ownFrom = sink.Position();
                lastByte = kEscape;
                sink.Put(kEscape);
                ++count;
                return;
            }
            const int repeats = std::min(value - 1, std::max(0, expected - count));
            if (repeats > 0) {
                sink.Fill(lastByte, repeats);
                count += repeats;
            }
        };
        if (s == kEndCode) {
            // The value 256: a count of 256, or else a byte 0.
            if (escapePending) {
                escapePending = false;
                counted(kEndCode);
            } else {
                lastByte = 0;
                sink.Put(0);
                ++count;
            }
            return -1;
        }
        Spell(tables, s, length, scratch);
        // The run-length stage on whole spans: the bytes up to the next escape as they
        // are, then the escape with its count.
        int i = 0;
        if (escapePending) {
            escapePending = false;
            counted(scratch[0]);
            i = 1;
        }
        while (i < length) {
            const uint8_t* from = scratch + i;
            // Strings are short: a plain scan beats a call.
            int span = 0;
            while (i + span < length && from[span] != kEscape) ++span;
            if (span > 0) {
                if (ownFrom < 0) ownFrom = sink.Position();
                sink.Write(from, span);
                lastByte = from[span - 1];
                count += span;
                i += span;
            }
            if (i < length) {
                if (i + 1 < length) {
                    counted(scratch[i + 1]);
                    i += 2;
                } else {
                    escapePending = true;
                    ++i;
                }
            }
        }
        if (Sink::kDirect && count < expected && sink.Position() - start <= kMaxStaged) {
            const int end = sink.Position();
            tables.staged[pendingBefore][s] =
                Staged{start, static_cast<uint16_t>(end - start),
                       static_cast<uint16_t>(((ownFrom < 0 ? end : ownFrom) - start) << 1 |
                                             int(escapePending))};
        }
        return -1;
    };

    // The sources and sinks are plain values here, so that their state stays in
    // registers; the streams learn their positions when the decoding ends, however.
    auto run = [&]() __attribute__((always_inline)) {
        int pending = readCode();
        // A first code can only be a literal: after 256 (end) or a dictionary code there is
        // no data.
        if (pending >= kEndCode) return;
        int next = kFirstEntry;  // the entry being defined; pending is its prefix
        while (next <= kLastEntry) {
            const int code = readCode();
            // The end code, or a code above the entry being defined (no valid stream has
            // one): the pending string is the last of the data.
            if (code == kEndCode || code > next) {
                write(pending);
                return;
            }
            const int at = write(pending);
            Entry& e = dict[next];
            const Entry& p = dict[pending];
            // The code may be the entry itself, whose first byte is its prefix's.
            const uint8_t tail = code == next ? p.first : dict[code].first;
            e = Entry{at,
                      static_cast<uint16_t>((p.length + 1) | (tail == kEscape ? kEscapeBit : 0)),
                      tail, p.first};
            tables.prefix[next] = static_cast<uint16_t>(pending);
            tables.staged[0][next].at = tables.staged[1][next].at = -1;
            defined = next;
            pending = code;
            if (++next == growAt) {
                if (growAt <= kLastEntry) {
                    ++width;
                    growAt *= 2;
                } else {
                    write(code);  // full: from here codes are written at once
                }
            }
            if (count >= expected) return;
        }
        // Full dictionary: every code is written as soon as it is read, and 256 is no end
        // code but the value 256 of the run-length stage (a zero byte, or a count that
        // repeats up to 255 times).
        //
        // From here the output goes on without end until the expected size: only the
        // expected size or a write error (which happens at the end of the room, after
        // every byte before it was written) ends it. So bytes before both limits that a
        // copy writes over behind a string are written again by the strings after it,
        // and strings that stand in the output are copied in whole 16-byte pieces.
        if constexpr (Sink::kDirect && !Source::kRaises) {
            // Into a direct sink the count moves with the sink's position: the inner loop
            // keeps only the position; the byte written last is the one before it. As
            // long as no escape is pending it writes every string whose stage went out
            // before, those that go out as they are included: its repeats in 16-byte
            // pieces of the byte written last, then the rest in 16-byte pieces from
            // where it went out, at least one piece. A string of n bytes stores up to
            // n + 16 bytes, which must stay before both the room's end and the expected
            // size, so the inner loop never completes the output (nor cuts a stage
            // short). A string that leaves an escape pending ends it: the codes after it
            // go through write until none is pending, as does everything else.
            const int limit = std::min(sink.End(), sink.Position() + (expected - count)) - 16;
            // The strings that go out as they are: where they stand, as the dictionary
            // has it (each is kept up to date below when write changes it). The entry
            // defined last has been completed: no other string changes its place.
            for (int c = 0; c <= kLastEntry; ++c)
                if (!HasEscape(dict[c])) tables.staged[0][c] = PlaceOf(dict[c]);
            defined = -1;
            // An escape left pending as the dictionary filled: its count comes first.
            while (escapePending) {
                write(readCode());
                if (count >= expected) return;
            }
            Staged* const staged = tables.staged[0];
            for (;;) {
                int pos = sink.Position();
                const int written = pos;  // lastByte is the byte before it
                int64_t bit = source.Bit();
                const int64_t fastBits = source.FastBits();
                int code = -1;
                bool pendingAfter = false;
                // Four 12-bit codes from one 8-byte window: 48 bits from its bit offset
                // (at most 7) on.
                while (bit <= fastBits && code < 0 && !pendingAfter) {
                    uint64_t w = source.Window(bit) >> (bit & 7);
                    for (int k = 0; k < 4; ++k) {
                        const int c = static_cast<int>(w & 0xFFF);
                        w >>= lzw::kLastWidth;
                        bit += lzw::kLastWidth;
                        const Staged st = staged[c];
                        const int n = st.length;
                        if ((st.at | (limit - pos - n)) < 0) {
                            code = c;
                            break;
                        }
                        if (st.repeatsPending == 0) {  // a string that goes out as it is
                            CopyPieces(base + pos, base + st.at, n);
                            pos += n;
                            continue;
                        }
                        const int repeats = RepeatsOf(st);
                        if (repeats > 0)
                            FillPieces(base + pos, pos > written ? base[pos - 1] : lastByte,
                                       repeats);
                        CopyPieces(base + pos + repeats, base + st.at + repeats, n - repeats);
                        pos += n;
                        if (LeavesPending(st)) {
                            pendingAfter = true;
                            break;
                        }
                    }
                }
                source.MoveTo(bit);
                if (pos != sink.Position()) {
                    count += pos - sink.Position();
                    lastByte = base[pos - 1];
                    sink.MoveTo(pos);
                }
                escapePending = pendingAfter;
                if (code < 0) code = readCode();
                for (;;) {
                    write(code);
                    if (!HasEscape(dict[code])) staged[code] = PlaceOf(dict[code]);
                    if (count >= expected) return;
                    if (!escapePending) break;
                    code = readCode();
                }
            }
        } else {
            for (;;) {
                write(readCode());
                if (count >= expected) return;
            }
        }
    };
    try {
        run();
    } catch (...) {
        source.Commit();
        sink.Commit();
        throw;
    }
    source.Commit();
    sink.Commit();
}

template <class Source, class In>
void ExpandTo(In& input, TStream& destinationView, TMemoryStream* destination, int expectedSize) {
    // About 50 KB, on the heap so that deep call stacks (fuzzers) stay small, and left
    // uninitialised: the decoder sets the literals' entries and defines every other
    // entry before it reads it.
    std::unique_ptr<Tables> tables(new Tables);
    if (destination)
        Expand<Source, MemoryByteSink>(input, expectedSize, *tables, *destination);
    else
        Expand<Source, StreamByteSink>(input, expectedSize, *tables, destinationView);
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
        ExpandTo<MemoryCodeSource>(*memoryIn, *out, memoryOut, expectedSize);
    else
        ExpandTo<StreamCodeSource>(*in, *out, memoryOut, expectedSize);
    in->Close();
    out->Close();
}

}  // namespace kelvarn
