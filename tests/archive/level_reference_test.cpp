// The level reference: a level name first (as entry names compare), else an index from 0.
#include "archive/level_reference.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kelvarn {
namespace {

struct ReferenceCase {
    const char* name;
    std::string typed;
    std::optional<size_t> found;
};
void PrintTo(const ReferenceCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelReferenceFind : public ::testing::TestWithParam<ReferenceCase> {};

// The levels ONE, 2, TWO, 1 and a name of the byte 0xE9 ("é" as the tool prints it).
TEST_P(LevelReferenceFind, FindsTheNameFirstThenTheIndex) {
    const ReferenceCase& c = GetParam();
    const std::vector<Text> names = {u"ONE", u"2", u"TWO", u"1", Text(1, u'\u00e9')};
    EXPECT_EQ(FindLevel(LevelReference(c.typed), names), c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelReferenceFind,
    ::testing::Values(ReferenceCase{"Name", "TWO", 2}, ReferenceCase{"NameInAnyCase", "two", 2},
                      ReferenceCase{"NameWithBlanksAround", "  one ", 0},
                      ReferenceCase{"NameBeforeIndex", "1", 3},
                      ReferenceCase{"NameBeforeIndexTwo", "2", 1}, ReferenceCase{"Index", "0", 0},
                      ReferenceCase{"HexIndex", "0x4", 4}, ReferenceCase{"Utf8Name", "\xc3\xa9", 4},
                      ReferenceCase{"ByteName", "\xe9", 4},
                      ReferenceCase{"IndexPastTheEnd", "5", std::nullopt},
                      ReferenceCase{"NegativeIndex", "-1", std::nullopt},
                      ReferenceCase{"UnknownName", "THREE", std::nullopt}),
    [](const ::testing::TestParamInfo<ReferenceCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kelvarn
