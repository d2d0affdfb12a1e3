// Base64 digits to bytes and back.
#include "tiled/base64.h"

#include <algorithm>

namespace kelvarn {

namespace {

constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// -1 marks a character outside the alphabet. '=' gets -1 too, so the decoding functions skip
// padding before they call this.
int DigitValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Base64Encoded(std::span<const uint8_t> bytes) {
    std::string out;
    // Four digits for each started group of three bytes: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = 0;
        for (size_t k = 0; k < 3; ++k) group = group << 8 | (k < n ? bytes[i + k] : 0u);
        // n bytes fill n + 1 digits and '=' takes the other places. The single byte 0x4D makes the
        // group 0x4D0000, whose first digits are 19 and 16, so the text is "TQ==".
        for (size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64Decoded(std::string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '=') continue;
        const int digit = DigitValue(c);
        if (digit < 0) return std::nullopt;
        // At most 12 bits are pending at a time, so the bits that fall off the top of the 32 have
        // been written out before.
        bits = (bits << 6) | static_cast<uint32_t>(digit);
        count += 6;
        if (count >= 8) {
            count -= 8;
            // The cast keeps the eight bits wanted and cuts off older ones still standing above
            // them.
            bytes.push_back(static_cast<uint8_t>(bits >> count));
        }
    }
    return bytes;
}

std::optional<size_t> Base64DecodedSize(std::string_view text) {
    size_t digits = 0;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '=') continue;
        if (DigitValue(c) < 0) return std::nullopt;
        ++digits;
    }
    // Rounds down as the decoder does: 3 digits are 18 bits, which make 2 bytes.
    return digits * 6 / 8;
}

}  // namespace kelvarn
