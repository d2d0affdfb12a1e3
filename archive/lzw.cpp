// LzwExpand, and the decoder for streams of any kind: codes read as 32-bit words with
// ReadInt, every byte written with WriteByte. Two memory streams are decoded in their
// buffers instead (lzw_memory.cpp), with the same bytes, positions and errors.
//
// Packed data: codes packed least significant bit first. The 1st to 256th codes have 9
// bits, the 257th to 768th 10, the 769th to 1792nd 11, all later ones 12. Code 256 ends
// the data until the dictionary is full; every code after the first defines the next
// dictionary entry (257 upwards) as the previous code's string followed by the first
// byte of its own string, until entry 4095 exists. Output runs one code behind the input
// until then; from then on every code is written as soon as it is read.
//
// The dictionary is kept per code (prefix code, last byte, first byte, length); a string
// is spelt from its end backwards along the prefixes, in a loop, so no chain depth can
// exhaust the machine stack. Codes that no valid stream holds end the data (see lzw.h).
#include "archive/lzw.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "archive/lzw_format.h"
#include "archive/lzw_memory.h"
#include "archive/memory_stream.h"

namespace kelvarn {

namespace {

using lzw::kEndCode;
using lzw::kEscape;
using lzw::kFirstEntry;
using lzw::kLastEntry;
using lzw::kMaxStringLength;

// The codes from a stream, one ReadInt per 32-bit word (raises what the stream raises),
// the bits not used yet kept.
class CodeReader {
public:
    explicit CodeReader(TStream& stream) : stream_(stream) {}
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

private:
    TStream& stream_;
    uint64_t bits_ = 0;
    int bitCount_ = 0;
};

// The run-length stage: 0x90 0 is one byte 0x90, 0x90 n repeats the byte written last
// until it occurs n times, stopping at the expected size; the value 256 (code 256 of a
// full dictionary) counts 256 after an escape and is a byte 0 otherwise.
class RunLengthWriter {
public:
    RunLengthWriter(TStream& out, int expected) : out_(out), expected_(expected) {}
    int Count() const { return count_; }
    void Value(int v) {
        if (pending_) {
            pending_ = false;
            if (v == 0) {
                Put(kEscape);
            } else {
                for (int i = std::min(v - 1, std::max(0, expected_ - count_)); i > 0; --i)
                    Put(last_);
            }
        } else if (v == kEscape) {
            pending_ = true;
        } else {
            Put(static_cast<uint8_t>(v));
        }
    }

private:
    void Put(uint8_t b) {
        out_.WriteByte(b);
        last_ = b;
        ++count_;
    }
    TStream& out_;
    const int expected_;
    int count_ = 0;
    uint8_t last_ = 0;  // the byte that a count repeats
    bool pending_ = false;
};

// The dictionary: each entry's prefix code and last byte, with its first byte and length.
struct Dictionary {
    uint16_t prefix[kLastEntry + 1];
    uint8_t last[kLastEntry + 1];
    uint8_t first[kLastEntry + 1];
    uint16_t length[kLastEntry + 1];
    uint8_t spelt[kMaxStringLength];
};

void ExpandStream(TStream& in, TStream& out, int expected) {
    if (expected <= 0) return;  // nothing expected: the expected bytes are all there
    CodeReader codes(in);
    RunLengthWriter output(out, expected);
    // About 24 KB, on the heap so that deep call stacks (fuzzers) stay small.
    std::unique_ptr<Dictionary> d(new Dictionary);
    for (int c = 0; c < kEndCode; ++c) {
        d->last[c] = d->first[c] = static_cast<uint8_t>(c);
        d->length[c] = 1;
    }
    auto write = [&](int code) {
        if (code == kEndCode) {  // only once the dictionary is full
            output.Value(kEndCode);
            return;
        }
        const int length = d->length[code];
        for (int i = length - 1, c = code; i >= 0; --i, c = d->prefix[c]) d->spelt[i] = d->last[c];
        for (int i = 0; i < length; ++i) output.Value(d->spelt[i]);
    };

    int width = lzw::kFirstWidth;
    int pending = codes.Code(width);
    // A first code can only be a literal: after 256 (end) or a dictionary code there is
    // no data.
    if (pending >= kEndCode) return;
    int growAt = lzw::kFirstWidening;  // the entry whose definition widens the codes
    for (int next = kFirstEntry; next <= kLastEntry;) {
        const int code = codes.Code(width);
        // The end code, or a code above the entry being defined (no valid stream has
        // one): the pending string is the last of the data.
        if (code == kEndCode || code > next) {
            write(pending);
            return;
        }
        write(pending);
        // The code may be the entry itself, whose first byte is its prefix's.
        d->prefix[next] = static_cast<uint16_t>(pending);
        d->last[next] = code == next ? d->first[pending] : d->first[code];
        d->first[next] = d->first[pending];
        d->length[next] = static_cast<uint16_t>(d->length[pending] + 1);
        pending = code;
        if (++next == growAt) {
            if (growAt <= kLastEntry) {
                ++width;
                growAt *= 2;
            } else {
                write(code);  // full: from here codes are written at once
            }
        }
        if (output.Count() >= expected) return;
    }
    // Full dictionary: every code is written as soon as it is read, and 256 is no end
    // code but a value of the run-length stage.
    for (;;) {
        write(codes.Code(width));
        if (output.Count() >= expected) return;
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
    // written in their buffers; the results and errors are those of ReadInt and WriteByte.
    auto* memoryIn = dynamic_cast<TMemoryStream*>(source.Stream().get());
    auto* memoryOut = dynamic_cast<TMemoryStream*>(destination.Stream().get());
    if (memoryIn && memoryOut && memoryIn != memoryOut)
        LzwExpandInMemory(*memoryIn, *memoryOut, expectedSize);
    else
        ExpandStream(*in, *out, expectedSize);
    in->Close();
    out->Close();
}

}  // namespace kelvarn
