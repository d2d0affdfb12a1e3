// Safe file-name stems: what each kind of unsafe character becomes, and stems kept
// distinct in one folder whatever the letter case.
#include "archive/safe_names.h"

#include <gtest/gtest.h>

namespace kelvarn {
namespace {

struct StemCase {
    std::string name;  // bytes as characters
    std::string stem;
};

class SafeStem : public ::testing::TestWithParam<StemCase> {};

TEST_P(SafeStem, IsSafeOnEveryFileSystem) {
    EXPECT_EQ(SafeFileStem(TextFromBytes(GetParam().name)), GetParam().stem);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SafeStem,
    ::testing::Values(StemCase{"LEVEL1", "LEVEL1"}, StemCase{"a-b_c", "a-b_c"},
                      StemCase{"A/B", "A_B"}, StemCase{"A\\B", "A_B"}, StemCase{"..", "__"},
                      StemCase{".", "_"}, StemCase{"../x", "___x"}, StemCase{".hidden", "_hidden"},
                      StemCase{"end.", "end_"}, StemCase{"a..b", "a._b"},
                      StemCase{"x.tmx", "x.tmx"}, StemCase{"", "_"},
                      StemCase{"two words", "two_words"}, StemCase{"\x01\x1f\x7f", "___"},
                      StemCase{"\xC9T\xFF", "_T_"}, StemCase{"a:b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
                      StemCase{"CON", "_CON"}, StemCase{"nul.txt", "_nul.txt"},
                      StemCase{"COM7", "_COM7"}, StemCase{"LPT1.x", "_LPT1.x"},
                      StemCase{"CONSOLE", "CONSOLE"}, StemCase{"COM", "COM"},
                      StemCase{std::string(80, 'x'), std::string(64, 'x')}));

TEST(SafeNameSet, NamesThatDifferOnlyInLetterCaseOrSafeFormGetSuffixes) {
    SafeNameSet names;
    names.Reserve("index");
    EXPECT_EQ(names.Claim(u"Level"), "Level");
    EXPECT_EQ(names.Claim(u"LEVEL"), "LEVEL-2");
    EXPECT_EQ(names.Claim(u"level"), "level-3");
    EXPECT_EQ(names.Claim(u"A/B"), "A_B");
    EXPECT_EQ(names.Claim(u"A?B"), "A_B-2");
    EXPECT_EQ(names.Claim(u"INDEX"), "INDEX-2");
    // A name that is itself a suffixed form already handed out moves on.
    EXPECT_EQ(names.Claim(u"level-2"), "level-2-2");
}

// The count kept for a stem goes on past a suffixed form taken before it, and a form
// taken after the count passed it changes nothing.
TEST(SafeNameSet, TwinsSkipSuffixedFormsTakenBeforeThem) {
    SafeNameSet names;
    names.Reserve("map-3");
    const std::pair<Text, std::string> claims[] = {
        {u"map-5", "map-5"}, {u"MAP", "MAP"},     {u"map", "map-2"}, {u"Map", "Map-4"},
        {u"map", "map-6"},   {u"map-8", "map-8"}, {u"map", "map-7"}, {u"map", "map-9"},
    };
    std::vector<std::string> got, expected;
    for (const auto& [name, stem] : claims) {
        got.push_back(names.Claim(name));
        expected.push_back(stem);
    }
    EXPECT_EQ(got, expected);
}

TEST(SafeNameSet, HundredThousandTwinsGetEveryNumberInOrder) {
    SafeNameSet names;
    EXPECT_EQ(names.Claim(u""), "_");
    for (int n = 2; n <= 100000; ++n) {
        const std::string stem = names.Claim(u"");
        if (stem != "_-" + std::to_string(n)) FAIL() << "twin " << n << " got " << stem;
    }
}

}  // namespace
}  // namespace kelvarn
