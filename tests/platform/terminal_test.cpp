// Control characters of texts shown on a terminal.
#include "platform/terminal.h"

#include <gtest/gtest.h>

namespace kelvarn {
namespace {

TEST(Terminal, ControlCharactersShowAsHexEscapes) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"LEVEL1", "LEVEL1"},
        {"\x1b[2J", "\\x1B[2J"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\t\r\n\x7f", "\\x09\\x0D\\x0A\\x7F"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},  // U+00E9 stays
        {"\xc2\x9b"
         "31m\xc2\x85",
         "\\x9B31m\\x85"},                 // C1 controls U+009B, U+0085
        {"\xc2\xa0\xc2", "\xc2\xa0\xc2"},  // U+00A0 and a cut sequence stay
        {"\\x41", "\\x41"},
    };
    for (const Case& c : cases) EXPECT_EQ(EscapeControls(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace kelvarn
