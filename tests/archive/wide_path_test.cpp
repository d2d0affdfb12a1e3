// Paths to UTF-16 and back: UTF-8 names, names beyond the basic plane, bytes that are no
// UTF-8, and what the system may hand back.
#include "archive/wide_path.h"

#include <gtest/gtest.h>

namespace kelvarn {
namespace {

TEST(WidePath, DecodesUtf8AndKeepsOtherBytesAsLatin1) {
    const struct {
        std::string bytes;
        std::u16string wide;
    } cases[] = {
        {"C:\\GAMES\\LEVELS.DAT", u"C:\\GAMES\\LEVELS.DAT"},
        {"Caf\xC3\xA9/\xD0\x9A\xD0\xB5.DAT", u"Caf\u00E9/\u041A\u0435.DAT"},
        {"\xF0\x9F\x8E\xAE.dat", u"\U0001F3AE.dat"},
        {"caf\xE9.dat", u"caf\u00E9.dat"},        // a Latin-1 byte, no UTF-8
        {"\xC3(", u"\u00C3("},                    // a cut sequence
        {"\xC0\xAF", u"\u00C0\u00AF"},            // an overlong '/'
        {"\xED\xA0\x80", u"\u00ED\u00A0\u0080"},  // an encoded surrogate
        {"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(WidePath(TextFromBytes(c.bytes)), c.wide) << c.bytes;
}

TEST(WidePath, APathWithANulNamesNoFile) {
    EXPECT_EQ(WidePath(TextFromBytes(std::string("a\0b", 3))), u"");
}

TEST(PathFromWide, GivesUtf8BytesThatWidePathTurnsBack) {
    const std::u16string names[] = {u"Z:\\tmp\\\u00E9t\u00E9\\\u041A\u0435.DAT",
                                    u"\U0001F3AE\\level.dat", u"plain.DAT"};
    for (const auto& name : names) EXPECT_EQ(WidePath(PathFromWide(name)), name);
    EXPECT_EQ(BytesFromText(PathFromWide(u"\u00E9")), "\xC3\xA9");
    EXPECT_EQ(BytesFromText(PathFromWide(u"a\xD800z")), "a\xEF\xBF\xBDz");
}

}  // namespace
}  // namespace kelvarn
