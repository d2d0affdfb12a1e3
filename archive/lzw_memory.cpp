// The LZW expansion between two memory streams, in two stages that each do one thing:
//
// 1. The codes become the bytes that the run-length stage reads, in a scratch buffer of
//    this expansion's own. Every string is copied from where it already stands there: a
//    literal from the table of the 256 byte values at the buffer's start, an entry from
//    where its prefix was written (an entry is its prefix followed by the first byte of
//    the next string, which the buffer holds right behind the prefix), in whole 16-byte
//    pieces whose tails the next string writes over. Until the dictionary is full every
//    string stays where it went (each is an entry's string); from then on the codes go
//    into a batch area behind them, a few KiB at a time.
// 2. The run-length stage over those bytes, into the destination: the bytes up to the
//    next escape 32 at a time (two compares find the escape among them), a run as 16
//    bytes of its byte, or 256 for a longer one. Those stores run past the bytes they
//    are for, so the stage runs at that speed only where the output is sure to reach
//    further than they do; the last bytes before the expected size, the end of the room
//    or the end of the data go through it value by value, stored exactly.
//
// The codes decide where the data ends; the expected size is checked after each code,
// in the output's terms: the stage finds the code during which the output reached it
// from where the codes' strings end in the buffer. Where the decoding stops, the source's
// position is computed from the number of codes read (their widths follow from their
// number), as if it had read 32-bit words as they were needed.
#include "archive/lzw_memory.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "archive/lzw_format.h"
#include "archive/stream.h"

namespace kelvarn {

namespace {

using lzw::kEndCode;
using lzw::kEscape;
using lzw::kFirstEntry;
using lzw::kLastEntry;

constexpr int kMaxString = lzw::kMaxStringLength;
// Code number j (from 0) defines entry 256 + j; the code that defines the last entry is
// written as soon as it is read, as is every code after it.
constexpr int64_t kFillingCode = kLastEntry - kEndCode;
constexpr int64_t kFirstFullCode = kFillingCode + 1;

// --- The codes ---

// The bits that the codes before the index-th take: each widening of the codes happens
// when the entry defined reaches a power of two, which code number power - 256 defines.
int64_t BitsBefore(int64_t index) {
    int64_t bits = 0, from = 0;
    int width = lzw::kFirstWidth;
    for (int64_t grow = lzw::kFirstWidening; width < lzw::kLastWidth; grow *= 2, ++width) {
        const int64_t until = grow - kEndCode;
        bits += width * (std::clamp(index, from, until) - from);
        from = until;
    }
    return bits + lzw::kLastWidth * std::max<int64_t>(0, index - from);
}

// The source's bytes from its position on as one little-endian bit string: the code at
// bit t is bits t.. of the 8 bytes from byte t / 8 on, one unaligned load and a shift
// while 8 bytes are left, bytes beyond the data reading as 0.
class CodeBits {
public:
    explicit CodeBits(TMemoryStream& stream) : start_(stream.Pos()) {
        data_ = std::as_const(stream).Data();
        const int end = std::min(stream.Size(), stream.Capacity());
        // Closed (position -1) or at the end: every bit reads as 0.
        bytes_ = start_ >= 0 && start_ < end ? end - start_ : 0;
        if (bytes_ > 0) data_ += start_;
        fastBits_ = bytes_ >= 8 ? int64_t(bytes_ - 8) * 8 : -1;
    }
    // The last bit position from which Window may load.
    int64_t FastBits() const { return fastBits_; }
    uint64_t Window(int64_t bit) const {
        uint64_t w;
        std::memcpy(&w, data_ + (bit >> 3), 8);
        if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
        return w >> (bit & 7);
    }
    int Code(int64_t bit, int width) const {
        uint64_t w = 0;
        if (bit <= fastBits_) {
            w = Window(bit);
        } else {
            for (int64_t i = 0, at = bit >> 3; i < 8 && at + i < bytes_; ++i)
                w |= uint64_t(data_[at + i]) << (8 * i);
            w >>= bit & 7;
        }
        return static_cast<int>(w & ((1u << width) - 1));
    }
    // The stream's position after the first `codes` codes were read as 32-bit words:
    // ceil(bits / 32) words on, no further than the data's end.
    void Commit(TMemoryStream& stream, int64_t codes) const {
        if (bytes_ > 0)
            stream.Seek(start_ + static_cast<int>(std::min<int64_t>(
                                     bytes_, (BitsBefore(codes) + 31) / 32 * 4)));
    }

private:
    const uint8_t* data_;
    int start_;
    int bytes_;         // bytes from the position to the end of the data
    int64_t fastBits_;  // the last bit position from which 8 whole bytes can be loaded
};

// --- Byte moves ---

constexpr int kPiece = 16;

// count bytes (0 or more) from src to out in whole 16-byte pieces, at least one: up to 16
// bytes behind them are written over. Each piece is loaded whole before it is stored, and
// the bytes wanted stand before out, so a source close behind out gives the right bytes
// (only the tail of its piece is scribble).
inline void CopyPieces(uint8_t* out, const uint8_t* src, int64_t count) {
    int64_t i = 0;
    do {
        struct Piece {
            uint64_t a, b;
        } piece;
        std::memcpy(&piece, src + i, kPiece);
        std::memcpy(out + i, &piece, kPiece);
        i += kPiece;
    } while (i < count);
}

// count bytes (0 or more) of value at out, with room bytes free there: 16 bytes when they
// are enough; else, for one count's run (up to 254 bytes), 256 bytes when there is room,
// with no loop whose end depends on the count; else as many 64-byte steps as they need.
// Up to kFillStep bytes behind them are written over, or what the room allows.
constexpr int kFillStep = 64;
constexpr int kWholeRun = 256;
inline void FillRun(uint8_t* out, uint8_t value, int64_t count, int64_t room) {
    const uint64_t word = 0x0101010101010101ull * value;
    const auto store = [&](int64_t at) {
        std::memcpy(out + at, &word, 8);
        std::memcpy(out + at + 8, &word, 8);
    };
    if (count <= kPiece) {
        store(0);
    } else if (count <= kWholeRun && room >= kWholeRun) {
        for (int k = 0; k < kWholeRun; k += kPiece) store(k);
    } else {
        for (int64_t i = 0; i < count; i += kFillStep)
            for (int k = 0; k < kFillStep; k += kPiece) store(i + k);
    }
}

// Stores the kScan bytes at in to out and returns how many of them come before the first
// 0x90 among them (kScan when there is none).
#if defined(__SSE2__)
constexpr int kScan = 32;
inline int CopyToEscape(uint8_t* out, const uint8_t* in) {
    const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), v1);
    const __m128i escape = _mm_set1_epi8(static_cast<char>(kEscape));
    const auto m0 = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v0, escape)));
    const auto m1 = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v1, escape)));
    return std::countr_zero(m0 | m1 << 16);
}
#else
constexpr int kScan = 8;
inline int CopyToEscape(uint8_t* out, const uint8_t* in) {
    uint64_t w;
    std::memcpy(&w, in, 8);
    std::memcpy(out, &w, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    // The lowest byte that is 0x90 has the top bit of its byte set here (bytes above
    // it may too).
    const uint64_t x = w ^ 0x9090909090909090ull;
    const uint64_t zero = (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull;
    return std::countr_zero(zero) >> 3;
}
#endif

// The furthest a store of the run-length stage reaches from where it starts.
constexpr int kReach = std::max({kScan, kFillStep, kWholeRun});

// --- The scratch buffer of run-length bytes ---

// Where the strings go: the 256 byte values first (the literals' strings), room for the
// last pieces read from them, then the strings of the codes.
constexpr int64_t kFirstString = 256 + 2 * kPiece;
// A batch of codes after the dictionary is full ends once it holds this many bytes.
constexpr int64_t kBatchBytes = 4096;
// Four codes may follow the batch's last check, each up to kMaxString bytes.
constexpr int64_t kBatchRoom = kBatchBytes + 4 * kMaxString;
// Behind the last string: its last piece's tail, the stop mark of the stage, its scan.
constexpr int64_t kSlack = 2 * kPiece + kScan;
constexpr int kMaxBatchCodes = static_cast<int>(std::max<int64_t>(kFirstFullCode, kBatchBytes + 4));

class StringBuffer {
public:
    StringBuffer() : capacity_(64 * 1024), data_(new uint8_t[capacity_]()) {
        for (int b = 0; b < 256; ++b) data_[b] = static_cast<uint8_t>(b);
    }
    uint8_t* Data() const { return data_.get(); }
    int64_t Capacity() const { return capacity_; }
    // At least size bytes (the bytes so far kept).
    void Reserve(int64_t size) {
        if (size <= capacity_) return;
        const int64_t grown = std::max(size, capacity_ * 2);
        std::unique_ptr<uint8_t[]> bigger(new uint8_t[static_cast<size_t>(grown)]());
        std::memcpy(bigger.get(), data_.get(), static_cast<size_t>(capacity_));
        data_ = std::move(bigger);
        capacity_ = grown;
    }

private:
    int64_t capacity_;
    std::unique_ptr<uint8_t[]> data_;
};

// Each code's string in the buffer: its offset in the low 32 bits, its length above.
inline uint64_t StringAt(int64_t offset, int64_t length) {
    return uint64_t(offset) | uint64_t(length) << 32;
}
inline int64_t OffsetOf(uint64_t s) {
    return static_cast<int64_t>(s & 0xFFFFFFFFu);
}
inline int64_t LengthOf(uint64_t s) {
    return static_cast<int64_t>(s >> 32);
}
// Code 256's length when it is a value of the run-length stage: a string too long to be
// copied in one piece, so that only that path looks for it.
constexpr int64_t kValueLength = 0xFFFF;

// The dictionary, and where the strings of the codes that the run-length stage goes
// through end in the buffer (those of the dictionary's codes, or those of a batch's).
struct Dictionary {
    uint64_t string[kLastEntry + 1];
    uint32_t ends[kMaxBatchCodes];
};

// --- The run-length stage ---

// Writes into the destination's room: the bytes written so far, the byte written last
// (0 before any) and whether an escape waits for its count.
struct RunLength {
    uint8_t* out;  // where the output starts
    int64_t room;  // bytes that fit
    int64_t expected;
    int64_t count = 0;
    uint8_t last = 0;
    bool pending = false;

    // One value (a byte, or the value 256 of a full dictionary's code 256), every byte
    // checked against the room: false when a byte finds none, every byte before it
    // written. 0x90 0 is one byte 0x90, 0x90 n repeats the byte written last until it
    // occurs n times, stopping at the expected size; 256 after an escape counts 256, else
    // it is a byte 0.
    bool Value(int v) {
        if (pending) {
            pending = false;
            if (v == 0) return Put(kEscape);
            return Fill(std::min<int64_t>(v - 1, std::max<int64_t>(0, expected - count)));
        }
        if (v == kEscape) {
            pending = true;
            return true;
        }
        return Put(static_cast<uint8_t>(v));
    }
    bool Put(uint8_t b) {
        if (count >= room) return false;
        out[count++] = b;
        last = b;
        return true;
    }
    bool Fill(int64_t n) {
        const int64_t fit = std::min(n, room - count);
        if (fit > 0) std::memset(out + count, last, static_cast<size_t>(fit));
        count += fit;
        return fit == n;
    }
};

// The run-length stage over in .. end (end holds a 0x90 that stops the scans) in whole
// pieces, as long as each step (the bytes up to an escape, or a run) stores nothing at or
// beyond the output's byte `limit`. Returns true when all of it went through (an escape
// at its end left pending); false at the start of the first step that would not keep to
// the limit, in then pointing at that step.
bool FastRunLength(RunLength& rl, const uint8_t*& from, const uint8_t* const end,
                   const int64_t limit) {
    const uint8_t* in = from;
    uint8_t* const out = rl.out;
    int64_t pos = rl.count;
    uint8_t last = rl.last;
    auto leave = [&](bool all) {
        from = in;
        rl.count = pos;
        rl.last = last;
        return all;
    };
    // The count after an escape: 0 gives a byte 0x90, n repeats the last byte to n in all.
    // Both without a branch: the two come mixed in escape-dense data.
    auto run = [&](int value) __attribute__((always_inline)) {
        const int zero = -static_cast<int>(value == 0);  // all bits set for a count of 0
        const int64_t n = value - 1 + (zero & 2);
        if (pos + n + kFillStep > limit) return false;
        const auto b = static_cast<uint8_t>((last & ~zero) | (kEscape & zero));
        FillRun(out + pos, b, n, limit - pos);
        pos += n;
        last = b;
        return true;
    };
    if (rl.pending) {
        if (in == end) return leave(true);
        if (!run(in[0])) return leave(false);
        rl.pending = false;
        ++in;
    }
    for (;;) {
        const uint8_t* const span = in;
        int k;
        do {
            if (pos + kScan > limit) {
                if (in > span) last = in[-1];
                return leave(false);
            }
            k = CopyToEscape(out + pos, in);
            in += k;
            pos += k;
        } while (k == kScan);
        if (in > span) last = in[-1];
        if (in == end) return leave(true);
        if (in + 1 == end) {
            rl.pending = true;
            ++in;
            return leave(true);
        }
        if (!run(in[1])) return leave(false);
        in += 2;
    }
}

// The output bytes that the run-length bytes from .. end give from no escape pending, the
// expected size aside.
int64_t OutputOf(const uint8_t* in, const uint8_t* end) {
    int64_t n = 0;
    while (in < end) {
        if (*in != kEscape) {
            ++n, ++in;
        } else if (in + 1 < end) {
            n += in[1] == 0 ? 1 : in[1] - 1;
            in += 2;
        } else {
            break;
        }
    }
    return n;
}

// --- The expansion ---

enum class Ending { None, Stopped, NoRoom };
struct Outcome {
    Ending ending = Ending::None;
    int64_t code = 0;  // the code during which the output stopped
};

// Codes whose strings lie in the buffer one after the other: `count` of them from code
// number `first` on, their ends kept in the dictionary's ends, or else (a batch of a
// full dictionary) found again from the 12-bit codes at `bit` when they are needed.
struct CodeRun {
    int64_t first;
    int count;
    int64_t bit = -1;
};

class Expansion {
public:
    Expansion(TMemoryStream& source, TMemoryStream& destination, int expected)
        : source_(source), destination_(destination), bits_(source) {
        const bool closed = destination.Pos() < 0;
        start_ = closed ? 0 : destination.Pos();
        const int64_t room = closed ? 0 : std::max(start_, destination.Capacity()) - start_;
        rl_.out = closed ? nullptr : destination.Data() + start_;
        rl_.room = room;
        rl_.expected = expected;
        // The output surely reaches this far unless the data ends: the expected size
        // (the output is checked after each code) or the end of the room.
        sure_ = std::min<int64_t>(expected - 1, room);
    }

    void Run() {
        const Outcome o = Decode();
        // The codes read while the code that ended the output was written: before the
        // dictionary is full, one more (the output runs one code behind).
        int64_t read = readCodes_;
        if (o.ending != Ending::None) read = o.code < kFillingCode ? o.code + 2 : o.code + 1;
        bits_.Commit(source_, read);
        const bool failed = o.ending == Ending::NoRoom;
        if (rl_.out && (rl_.count > 0 || failed)) {
            const int end = start_ + static_cast<int>(rl_.count);
            destination_.Seek(end);
            destination_.SetSize(std::max(destination_.Size(), end));
        }
        if (failed) throw TStreamWriteException();
    }

private:
    Outcome Decode() {
        const int first = bits_.Code(0, lzw::kFirstWidth);
        readCodes_ = 1;
        // A first code can only be a literal: after 256 (end) or a dictionary code there is
        // no data.
        if (first >= kEndCode) return {};
        Dictionary& d = *dictionary_;
        for (int c = 0; c < kEndCode; ++c) d.string[c] = StringAt(c, 1);
        d.string[kEndCode] = StringAt(0, kValueLength);

        int64_t bit = lzw::kFirstWidth;
        bool ended = false;
        const int64_t end = FillDictionary(first, bit, ended);
        uint8_t* s = strings_.Data();
        // The run-length stage over those strings. Where the data ends, its last bytes go
        // through value by value from a place with as much output after it as a store
        // reaches (kReach), so that no store made before shows beyond the output.
        const CodeRun written{0, static_cast<int>(ended ? readCodes_ - 1 : kFirstFullCode)};
        int64_t split = end;
        if (ended) split = SplitBefore(s, kFirstString, end);
        if (split == kFirstString) exact_ = true;  // too little output for any piece
        s[end] = kEscape;
        const uint8_t kept = s[split];
        s[split] = kEscape;
        Outcome o = RunStage(s, kFirstString, split, written);
        s[split] = kept;
        if (o.ending == Ending::None && split < end) {
            exact_ = true;
            o = RunStage(s, split, end, written);
        }
        if (o.ending != Ending::None || ended) return o;

        // The full dictionary: each code is written as soon as it is read, 256 is a value
        // of its own, and the output runs on until the expected size or the end of the
        // room. The strings go into the batch area, which the run-length stage empties
        // after each batch.
        const int64_t batch = end + kSlack;
        strings_.Reserve(batch + kBatchRoom + kSlack);
        s = strings_.Data();
        for (int64_t j = kFirstFullCode;;) {
            const int64_t from = bit;
            const Batch b = FillBatch(s, batch, bit);
            s[b.end] = kEscape;
            if (b.codes > 0) {
                o = RunStage(s, batch, b.end, CodeRun{j, b.codes, from});
                if (o.ending != Ending::None) return o;
            }
            j += b.codes;
            if (b.value) {
                if (!rl_.Value(kEndCode)) return {Ending::NoRoom, j};
                if (rl_.count >= rl_.expected) return {Ending::Stopped, j};
                ++j;
            }
        }
    }

    // The strings of the codes until the dictionary is full, from the first one on, into
    // the buffer from kFirstString: code j (from 1) defines entry 256 + j as the previous
    // string followed by the first byte of its own; a code above that, or 256, ends the
    // data (ended is then set). Returns where the strings end; readCodes_ is then the
    // number of codes read (the one that ended the data included), bit where they end.
    __attribute__((noinline)) int64_t FillDictionary(int first, int64_t& at, bool& ended) {
        // Locals throughout: the stores through s could otherwise change any of them.
        uint64_t* const string = dictionary_->string;
        uint32_t* const ends = dictionary_->ends;
        const CodeBits bits = bits_;
        uint8_t* s = strings_.Data();
        int64_t capacity = strings_.Capacity();
        int64_t bit = at;
        int64_t u = kFirstString;
        s[u] = static_cast<uint8_t>(first);
        ends[0] = static_cast<uint32_t>(u + 1);
        int64_t prevAt = u, prevLength = 1;
        ++u;
        int64_t j = 1;
        int width = lzw::kFirstWidth;
        for (int64_t grow = lzw::kFirstWidening; j < kFirstFullCode; grow *= 2, ++width) {
            const int64_t until = std::min(grow - kEndCode, kFirstFullCode);
            for (; j < until; ++j) {
                const int c = bits.Code(bit, width);
                const int64_t next = kEndCode + j;
                if (c == kEndCode || c > next) {
                    readCodes_ = j + 1;
                    ended = true;
                    at = bit;
                    return u;
                }
                bit += width;
                if (u + kMaxString + kSlack > capacity) {
                    strings_.Reserve(u + kMaxString + kSlack);
                    s = strings_.Data();
                    capacity = strings_.Capacity();
                }
                int64_t length;
                if (c < next) {
                    const uint64_t place = string[c];
                    length = LengthOf(place);
                    CopyPieces(s + u, s + OffsetOf(place), length);
                } else {
                    // The entry being defined: the previous string and its first byte.
                    CopyPieces(s + u, s + prevAt, prevLength);
                    s[u + prevLength] = s[prevAt];
                    length = prevLength + 1;
                }
                string[next] = StringAt(prevAt, prevLength + 1);
                prevAt = u;
                prevLength = length;
                u += length;
                ends[j] = static_cast<uint32_t>(u);
            }
        }
        readCodes_ = kFirstFullCode;
        at = bit;
        return u;
    }

    // The strings of 12-bit codes from bit on, at s + from on, until they hold
    // kBatchBytes bytes or the value 256 comes; bit moves on over the codes taken.
    struct Batch {
        int64_t end;  // where the strings end
        int codes;    // codes whose strings went in
        bool value;   // the value 256 came after them
    };
    __attribute__((noinline)) Batch FillBatch(uint8_t* const s, const int64_t from,
                                              int64_t& at) const {
        // Locals throughout: the stores through s could otherwise change any of them.
        const uint64_t* const string = dictionary_->string;
        const CodeBits bits = bits_;
        const int64_t fastBits = bits.FastBits();
        const int64_t full = from + kBatchBytes;
        int64_t bit = at;
        int64_t u = from;
        int n = 0;
        // One code's string, in one piece when it is 16 bytes or less; false for 256.
        auto put = [&](int c) __attribute__((always_inline)) {
            const uint64_t place = string[c];
            const int64_t length = LengthOf(place);
            CopyPieces(s + u, s + OffsetOf(place), 1);
            if (length > kPiece) {
                if (c == kEndCode) return false;
                CopyPieces(s + u, s + OffsetOf(place), length);
            }
            u += length;
            ++n;
            return true;
        };
        auto leave = [&](int codes, bool value) {
            at = bit + lzw::kLastWidth * codes;
            return Batch{u, n, value};
        };
        // Four codes from each 8-byte window while the data lasts.
        while (bit <= fastBits && u < full) {
            uint64_t w = bits.Window(bit);
            if (!put(static_cast<int>(w & 0xFFF))) return leave(1, true);
            w >>= lzw::kLastWidth;
            if (!put(static_cast<int>(w & 0xFFF))) return leave(2, true);
            w >>= lzw::kLastWidth;
            if (!put(static_cast<int>(w & 0xFFF))) return leave(3, true);
            w >>= lzw::kLastWidth;
            if (!put(static_cast<int>(w & 0xFFF))) return leave(4, true);
            bit += 4 * lzw::kLastWidth;
        }
        while (u < full) {
            const int c = bits.Code(bit, lzw::kLastWidth);
            bit += lzw::kLastWidth;
            if (!put(c)) return leave(0, true);
        }
        return leave(0, false);
    }

    // Where the strings of a batch's codes end, from its 12-bit codes again.
    void FindEnds(const CodeRun& run, int64_t from) {
        Dictionary& d = *dictionary_;
        int64_t u = from;
        for (int k = 0; k < run.count; ++k) {
            u += LengthOf(d.string[bits_.Code(run.bit + lzw::kLastWidth * k, lzw::kLastWidth)]);
            d.ends[k] = static_cast<uint32_t>(u);
        }
    }

    // The run-length bytes from .. to (to holding a 0x90) of the codes of run, whose
    // strings begin at or before from: in pieces while the output is sure to reach past
    // them, then value by value, checking the room with each byte and the expected size
    // after each code.
    Outcome RunStage(const uint8_t* s, int64_t from, int64_t to, const CodeRun& run) {
        const uint8_t* in = s + from;
        if (!exact_) {
            if (rl_.out && FastRunLength(rl_, in, s + to, sure_)) return {};
            exact_ = true;
        }
        int64_t i = in - s;
        if (i >= to) return {};
        const uint32_t* const ends = dictionary_->ends;
        if (run.bit >= 0) FindEnds(run, from);
        // The code whose string holds byte i: the first one that ends behind it.
        int64_t k = std::upper_bound(ends, ends + run.count, static_cast<uint32_t>(i)) - ends;
        for (; i < to; ++i) {
            if (!rl_.Value(s[i])) return {Ending::NoRoom, run.first + k};
            if (i + 1 == ends[k]) {
                // The last two codes before the dictionary is full are written together.
                if (rl_.count >= rl_.expected && run.first + k != kFillingCode - 1)
                    return {Ending::Stopped, run.first + k};
                ++k;
            }
        }
        return {};
    }

    // A place in the strings from .. end where the run-length stage stands between two
    // steps, with output from there to end as far as a store reaches: behind any byte other
    // than 0x90 (a literal, or a count) the next step starts.
    static int64_t SplitBefore(const uint8_t* s, int64_t from, int64_t end) {
        for (int64_t back = 4 * kPiece;; back *= 2) {
            int64_t at = std::max(from, end - back);
            while (at > from && s[at - 1] == kEscape) --at;
            if (at == from || OutputOf(s + at, s + end) >= kReach) return at;
        }
    }

    TMemoryStream& source_;
    TMemoryStream& destination_;
    CodeBits bits_;
    int start_ = 0;
    RunLength rl_;
    int64_t sure_ = 0;
    bool exact_ = false;
    int64_t readCodes_ = 0;  // codes read when the data ended
    StringBuffer strings_;
    std::unique_ptr<Dictionary> dictionary_{new Dictionary};
};

}  // namespace

void LzwExpandInMemory(TMemoryStream& source, TMemoryStream& destination, int expectedSize) {
    if (expectedSize <= 0) return;  // nothing expected: the expected bytes are all there
    Expansion(source, destination, expectedSize).Run();
}

}  // namespace kelvarn
