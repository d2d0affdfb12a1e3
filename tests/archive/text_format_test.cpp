// Digit texts, sign extension and wrapping by character count.
#include "archive/text_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace kelvarn {
namespace {

// Runs tables of inputs through the digit formatters, the 16-bit sign extension and the wrapping
// by character count. The three number bases share one function pointer type, so a single loop
// serves all their rows. Expected texts are plain char literals that T converts just before the
// comparison. The last test generates its input instead, to reach line counts too large for a
// table.
struct DigitCase {
    const char* name;
    Text (*format)(int64_t, uint8_t);
    int64_t value;
    uint8_t count;
    const char* expected;
};

// Adapts DecString to the pointer type of the table; the cast drops high bits, so decimal rows
// must stay within the int32_t range.
Text Dec(int64_t value, uint8_t count) {
    return DecString(static_cast<int32_t>(value), count);
}

TEST(DigitTexts, FormatsLowestDigitsWithLeadingZeros) {
    // The count is a number of digits, not always of characters: -123 with count 4 gives
    // "0-1-2-3", seven characters. Hex and binary use the 64-bit pattern, so -1 with 18 hex digits
    // is two zeros and sixteen F's.
    const DigitCase cases[] = {
        {"dec padded", Dec, 7, 3, "007"},
        {"dec cut to low digits", Dec, 345, 2, "45"},
        {"dec count 0", Dec, 345, 0, ""},
        {"dec zero", Dec, 0, 3, "000"},
        {"dec negative, each remainder signed", Dec, -123, 4, "0-1-2-3"},
        {"dec negative single digit", Dec, -5, 1, "-5"},
        {"dec most negative", Dec, INT32_MIN, 10, "-2-1-4-7-4-8-3-6-4-8"},
        {"hex padded upper case", HexString, 255, 4, "00FF"},
        {"hex all letters upper case", HexString, 0xABCDEF, 6, "ABCDEF"},
        {"hex cut to low digits", HexString, 0x1234, 2, "34"},
        {"hex two's complement", HexString, -1, 4, "FFFF"},
        {"hex shifts in zeros", HexString, -1, 18, "00FFFFFFFFFFFFFFFF"},
        {"hex count 0", HexString, -1, 0, ""},
        {"bin padded", BinString, 5, 4, "0101"},
        {"bin two's complement", BinString, -1, 8, "11111111"},
        {"bin shifts in zeros", BinString, INT64_MIN, 66,
         "001"
         "000000000000000000000000000000"
         "000000000000000000000000000000000"},
        {"bin count 0", BinString, 5, 0, ""},
    };
    for (const DigitCase& c : cases) EXPECT_EQ(c.format(c.value, c.count), T(c.expected)) << c.name;
}

TEST(SignExtend16, WidensBit15) {
    // With bit 15 set the result is the value less 65536: 0x8001 is 32769 and becomes -32767.
    const std::pair<uint16_t, int32_t> cases[] = {
        {0xFFFF, -1}, {0x8000, -32768}, {0x7FFF, 32767}, {0, 0}, {0x8001, -32767}};
    for (auto [value, expected] : cases) EXPECT_EQ(SignExtend16(value), expected) << value;
}

struct WrapCase {
    const char* text;
    // Not a hard limit: a word without a break stays whole, as 16 letters do with a maximum of 3.
    int32_t maxChars;
    std::vector<const char*> lines;
};

TEST(WrapTextByCount, CutsAtTheLastBreakOnceTheLineIsFull) {
    // A line feed at the very end opens no further line, so "ab\n" gives one line, but two in a
    // row keep the empty line between them. Empty input still gives one empty line.
    const WrapCase cases[] = {
        {"aaaa bbbb", 5, {"aaaa", "bbbb"}},
        {"a b", 1, {"a", "b"}},
        // A line may hold exactly maxChars characters; the break itself is dropped.
        {"abcd e", 4, {"abcd", "e"}},
        {"ab\tcd", 2, {"ab", "cd"}},
        // The characters carried to the new line count at once: "cde f" would be 5 long.
        {"ab cde f", 4, {"ab", "cde", "f"}},
        {"", 5, {""}},
        {"abcdefghijklmnop", 3, {"abcdefghijklmnop"}},
        {"a bbbbbbb c", 3, {"a", "bbbbbbb", "c"}},
        {"a\n\nb", 80, {"a", "", "b"}},
        {"\nab", 80, {"", "ab"}},
        {"\n", 80, {""}},
        {"ab\n", 80, {"ab"}},
    };
    for (const WrapCase& c : cases) {
        std::vector<Text> expected;
        for (const char* line : c.lines) expected.push_back(T(line));
        EXPECT_EQ(WrapTextByCount(T(c.text), c.maxChars), expected)
            << '"' << c.text << "\" max " << c.maxChars;
    }
}

TEST(WrapTextByCount, ReturnsManyLinesWholeAndInOrder) {
    // Around the growth steps of the line table.
    for (int lineCount : {99, 100, 101, 250}) {
        std::string text;
        std::vector<Text> expected;
        for (int i = 0; i < lineCount; ++i) {
            std::string line = "line" + std::to_string(i);
            // Every line is far shorter than 80 characters, so only the line feeds cut the text.
            text += line + (i + 1 < lineCount ? "\n" : "");
            expected.push_back(T(line));
        }
        EXPECT_EQ(WrapTextByCount(T(text), 80), expected) << lineCount;
    }
}

}  // namespace
}  // namespace kelvarn
