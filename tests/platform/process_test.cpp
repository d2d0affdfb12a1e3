// Process services on every system: file-name parts of paths.
#include "platform/process.h"

#include <gtest/gtest.h>

namespace kelvarn {
namespace {

// Checks that FilePart cuts a path after whichever slash or backslash comes last, giving the whole
// text when there is neither, empty text when the path ends in one, and bytes such as 0xE9
// unchanged.
TEST(FilePart, IsTheTextAfterTheLastSlashOrBackslash) {
    const struct {
        const char* path;
        const char* part;
    } cases[] = {
        {"LEVELS.DAT", "LEVELS.DAT"},
        {"/games/kelvarn/LEVELS.DAT", "LEVELS.DAT"},
        {"C:\\GAMES\\LEVELS.DAT", "LEVELS.DAT"},
        {"dir\\sub/mixed.dat", "mixed.dat"},
        {"dir/sub\\mixed.dat", "mixed.dat"},
        {"trailing/", ""},
        {"", ""},
        {"caf\xE9/na\xEFve.dat", "na\xEFve.dat"},
    };
    for (const auto& c : cases) EXPECT_EQ(FilePart(T(c.path)), T(c.part)) << c.path;
}

}  // namespace
}  // namespace kelvarn
