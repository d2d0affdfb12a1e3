// Fixed-width digit texts, 16-bit sign extension and wrapping of a text by character count.
#include "archive/text_format.h"

#include <iterator>

namespace kelvarn {

Text DecString(int32_t value, uint8_t count) {
    Text result;
    for (int i = 0; i < count; ++i) {
        // C++ division truncates towards zero and the remainder keeps the sign of value,
        // so a negative value prepends "-d" for each non-zero digit.
        int32_t digit = value % 10;
        Text part;
        if (digit < 0) part.push_back(u'-');
        part.push_back(static_cast<char16_t>(u'0' + (digit < 0 ? -digit : digit)));
        result.insert(0, part);
        value /= 10;
    }
    return result;
}

// The lowest count digits of value in base 2^bits, taken from the unsigned 64-bit form.
static Text PowerOfTwoDigits(int64_t value, uint8_t count, int bits) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    const uint64_t mask = (uint64_t(1) << bits) - 1;
    uint64_t bitsLeft = static_cast<uint64_t>(value);
    Text result(count, u'0');
    for (int i = count - 1; i >= 0; --i) {
        result[static_cast<size_t>(i)] = kDigits[bitsLeft & mask];
        bitsLeft >>= bits;
    }
    return result;
}

Text BinString(int64_t value, uint8_t count) {
    return PowerOfTwoDigits(value, count, 1);
}

Text HexString(int64_t value, uint8_t count) {
    return PowerOfTwoDigits(value, count, 4);
}

int32_t SignExtend16(uint16_t value) {
    return (value & 0x8000) ? static_cast<int32_t>(value) - 65536 : static_cast<int32_t>(value);
}

std::vector<Text> WrapTextByCount(const Text& text, int32_t maxChars) {
    // Room for 100 lines, grown by 100 whenever the last slot has been filled.
    constexpr size_t kGrowth = 100;
    std::vector<Text> lines(kGrowth);
    size_t n = 0;
    size_t start = 0;
    long lastBreak = -1;
    long count = 0;  // characters of the current line before position i
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u' ' || c == u'\t' || c == u'\n') lastBreak = static_cast<long>(i);
        if ((count >= maxChars && lastBreak != -1) || c == u'\n') {
            const size_t cut = static_cast<size_t>(lastBreak);
            lines[n] = text.substr(start, cut - start);
            if (++n == lines.size()) lines.resize(lines.size() + kGrowth);
            // The characters after the break, the one at i included, open the new line.
            count = static_cast<long>(i) - lastBreak;
            start = cut + 1;
            lastBreak = -1;
        } else {
            ++count;
        }
    }
    if (start < text.size() || start == 0) lines[n++] = text.substr(start);
    return std::vector<Text>(std::make_move_iterator(lines.begin()),
                             std::make_move_iterator(lines.begin() + static_cast<long>(n)));
}

}  // namespace kelvarn
