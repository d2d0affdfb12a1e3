// Conversions between texts and byte strings.
#include "archive/text.h"

namespace kelvarn {

// Converts between 16-bit texts and byte strings in two ways: one byte per character, or UTF-8
// limited to code points up to 0xFFFF. Utf8SequenceAt is the shared validator: TextFromUtf8
// decodes with it, and DisplayUtf8 uses it only to decide whether a path's bytes can be shown
// unchanged.
Text TextFromBytes(std::string_view bytes) {
    Text out;
    out.reserve(bytes.size());
    // The loop variable is unsigned because a signed char would turn byte E9 into 0xFFE9 instead
    // of 0x00E9.
    for (unsigned char c : bytes) out.push_back(static_cast<char16_t>(c));
    return out;
}

std::string BytesFromText(const Text& text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) out.push_back(static_cast<char>(c & 0xFF));
    return out;
}

static void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Utf8FromText(const Text& text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        unsigned cp = c;
        if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
        AppendUtf8(out, cp);
    }
    return out;
}

// Length of the valid UTF-8 sequence (code point <= 0xFFFF) at s[i], or 0.
static size_t Utf8SequenceAt(std::string_view s, size_t i, unsigned& cp) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned c = b(i);
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    // Lead bytes C0 and C1 are left out, as they could only encode values below 0x80 in a
    // needlessly long form.
    if (c >= 0xC2 && c <= 0xDF && i + 1 < s.size() && (b(i + 1) & 0xC0) == 0x80) {
        cp = ((c & 0x1F) << 6) | (b(i + 1) & 0x3F);
        return 2;
    }
    if (c >= 0xE0 && c <= 0xEF && i + 2 < s.size() && (b(i + 1) & 0xC0) == 0x80 &&
        (b(i + 2) & 0xC0) == 0x80) {
        // The bytes E2 82 AC give 0x2000 + 0x80 + 0x2C = 0x20AC. The test below rejects overlong
        // forms such as E0 80 80 and surrogates.
        cp = ((c & 0x0F) << 12) | ((b(i + 1) & 0x3F) << 6) | (b(i + 2) & 0x3F);
        if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) return 3;
    }
    return 0;
}

Text TextFromUtf8(std::string_view utf8) {
    Text out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned cp = 0;
        size_t n = Utf8SequenceAt(utf8, i, cp);
        if (n == 0) {
            out.push_back(u'\uFFFD');
            // Moves on by a single byte, so decoding can resume at the very next one; the four
            // bytes F0 9F 98 80 give four U+FFFD.
            ++i;
        } else {
            out.push_back(static_cast<char16_t>(cp));
            i += n;
        }
    }
    return out;
}

std::string DisplayUtf8(const Text& text) {
    bool bytes = true;
    // A character above 0xFF cannot have come from a byte, and BytesFromText would silently cut
    // it, so such a text goes straight to Utf8FromText.
    for (char16_t c : text) bytes = bytes && c <= 0xFF;
    if (bytes) {
        std::string raw = BytesFromText(text);
        unsigned cp = 0;
        size_t i = 0;
        while (i < raw.size()) {
            size_t n = Utf8SequenceAt(raw, i, cp);
            if (n == 0) break;
            i += n;
        }
        if (i == raw.size()) return raw;
    }
    return Utf8FromText(text);
}

}  // namespace kelvarn
