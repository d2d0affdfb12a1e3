// The run-length stage and the LZW coder of compressed archive entries.
#include "archive/lzw_encoder.h"

#include <cstddef>

#include "archive/lzw_format.h"

namespace kelvarn {

namespace {

using lzw::kEndCode;
using lzw::kEscape;
using lzw::kFirstEntry;
using lzw::kLastEntry;

// The width of the index-th code (0-based), as the decoder reads it: the width grows
// right after the decoder has defined entries 511, 1023 and 2047, which happens while it
// reads the 256th, 768th and 1792nd code.
int CodeWidth(size_t index) {
    if (index < 256) return lzw::kFirstWidth;
    if (index < 768) return lzw::kFirstWidth + 1;
    if (index < 1792) return lzw::kFirstWidth + 2;
    return lzw::kFirstWidth + 3;
}

class BitPacker {
public:
    void Put(int code, int width) {
        bits_ |= uint64_t(uint32_t(code) & ((1u << width) - 1)) << count_;
        count_ += width;
        while (count_ >= 8) {
            out_.push_back(static_cast<uint8_t>(bits_));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    Bytes Finish() {
        if (count_ > 0) out_.push_back(static_cast<uint8_t>(bits_));
        bits_ = 0;
        count_ = 0;
        return std::move(out_);
    }

private:
    Bytes out_;
    uint64_t bits_ = 0;
    int count_ = 0;
};

}  // namespace

Bytes RunLengthEncode(const Bytes& data) {
    Bytes out;
    out.reserve(data.size() + data.size() / 8 + 16);
    size_t i = 0;
    while (i < data.size()) {
        const uint8_t b = data[i];
        size_t run = 1;
        while (i + run < data.size() && data[i + run] == b && run < 255) ++run;
        if (b == kEscape) {
            out.push_back(kEscape);
            out.push_back(0);
        } else {
            out.push_back(b);
        }
        if (run >= 3) {
            // The count says how often the byte occurs in all, the first one included.
            out.push_back(kEscape);
            out.push_back(static_cast<uint8_t>(run));
        } else {
            run = 1;
        }
        i += run;
    }
    return out;
}

Bytes LzwCompress(const Bytes& data) {
    const Bytes input = RunLengthEncode(data);
    BitPacker packer;
    size_t emitted = 0;
    auto emit = [&](int code) { packer.Put(code, CodeWidth(emitted++)); };
    if (input.empty()) {
        emit(kEndCode);
        return packer.Finish();
    }
    // child[code * 256 + byte]: the entry for code's string followed by byte, 0 if none.
    std::vector<uint16_t> child(size_t(kLastEntry + 1) * 256, 0);
    int next = kFirstEntry;
    int current = input[0];
    for (size_t i = 1; i < input.size(); ++i) {
        const uint8_t b = input[i];
        const uint16_t extended = child[size_t(current) * 256 + b];
        if (extended != 0) {
            current = extended;
            continue;
        }
        emit(current);
        if (next <= kLastEntry) child[size_t(current) * 256 + b] = static_cast<uint16_t>(next++);
        current = b;
    }
    emit(current);
    // The decoder defines its last entry (4095) while reading the 3840th code; from then
    // on code 256 is a value of its own and the data ends at the expected size.
    if (emitted < size_t(kLastEntry - kFirstEntry + 2)) emit(kEndCode);
    return packer.Finish();
}

Bytes PackLzwCodes(const std::vector<int>& codes) {
    BitPacker packer;
    for (size_t i = 0; i < codes.size(); ++i) packer.Put(codes[i], CodeWidth(i));
    return packer.Finish();
}

}  // namespace kelvarn
