// UTF-8 path bytes to UTF-16 and back.
#include "archive/wide_path.h"

namespace kelvarn {

namespace {

// The code point of the valid UTF-8 sequence at s[i] (shortest form, no surrogates, at
// most U+10FFFF) and its length, or 0.
size_t SequenceAt(std::string_view s, size_t i, char32_t& cp) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned lead = b(i);
    size_t length = 0;
    // least is the smallest value that needs the chosen length; the final test uses it to refuse
    // overlong forms.
    char32_t value = 0, least = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // Has to precede the loop, which reads length - 1 further bytes without a bounds check of its
    // own.
    if (i + length > s.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        value = value << 6 | (b(i + k) & 0x3F);
    }
    // Also catches values a lead byte of F4 can still reach beyond the limit: F4 90 80 80 gives
    // 0x110000.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    cp = value;
    return length;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

// Takes the path as one byte per character, decodes those bytes as UTF-8 and emits UTF-16. A zero
// byte anywhere makes the whole result empty, so callers must treat empty as a path that cannot be
// used.
std::u16string WidePath(const Text& path) {
    const std::string bytes = BytesFromText(path);
    std::u16string wide;
    // Enough for every input, since no sequence yields more units than it has bytes: four bytes
    // give two units, shorter ones give one.
    wide.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        if (bytes[i] == '\0') return std::u16string();
        char32_t cp = 0;
        size_t n = SequenceAt(bytes, i, cp);
        if (n == 0) {
            // An invalid byte is kept as the character of the same code, so a lone E9 becomes
            // U+00E9, and decoding resumes at the next byte.
            cp = static_cast<unsigned char>(bytes[i]);
            n = 1;
        }
        if (cp >= 0x10000) {
            // Splits the 20 bits above 0x10000 into two halves: U+1F600 leaves 0xF600, whose upper
            // bits 0x3D give D83D and lower bits 0x200 give DE00.
            wide.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            wide.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            wide.push_back(static_cast<char16_t>(cp));
        }
        i += n;
    }
    return wide;
}

Text PathFromWide(std::u16string_view wide) {
    std::string utf8;
    utf8.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        char32_t cp = wide[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] <= 0xDFFF) {
            // Undoes the split of WidePath: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // The extra increment skips the low half, which is already used.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(utf8, cp);
    }
    // The result holds UTF-8 bytes as characters, so its length may differ from wide: U+00E9
    // becomes the two characters C3 and A9.
    return TextFromBytes(utf8);
}

}  // namespace kelvarn
