// The cell layout: the frame, tile set and flag value that a plane's stored value means.
#include "level/level_cell.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kelvarn {
namespace {

// Checks how a plane's stored value splits into frame, flag and tile set. Each table entry pairs a
// value with the cell expected from it, and the one parameterized test picks the background or
// foreground factory and compares the whole cell. SetName and PrintTo only serve the failure
// output.
const char* SetName(CellSet set) {
    switch (set) {
        case CellSet::None:
            return "none";
        case CellSet::Background:
            return "background";
        case CellSet::Foreground:
            return "foreground";
        case CellSet::Bonus:
            return "bonus";
    }
    return "?";
}

struct CellCase {
    bool background;  // a background cell, else a foreground cell
    uint16_t value;
    Cell cell;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CellCase.
void PrintTo(const CellCase& c, std::ostream* os) {
    *os << (c.background ? "background " : "foreground ") << c.value << " -> frame " << c.cell.frame
        << " of " << SetName(c.cell.set) << ", flag " << int(c.cell.flag);
}

class CellLayout : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellLayout, SplitsTheStoredValue) {
    const CellCase& c = GetParam();
    EXPECT_EQ(c.background ? Cell::Background(c.value) : Cell::Foreground(c.value), c.cell);
}

// Cells are written as frame, flag, set. A background value is flag * 512 + frame, so 5 * 512 + 5
// gives 5 and 5. A foreground value carries no flag: 0 is no tile, 127 is still a bonus frame, and
// from 128 on the frame is value - 128, so 200 gives 72.
INSTANTIATE_TEST_SUITE_P(Values, CellLayout,
                         ::testing::Values(CellCase{true, 5, {5, 0, CellSet::Background}},
                                           CellCase{true, 511, {511, 0, CellSet::Background}},
                                           CellCase{true, 5 * 512 + 5, {5, 5, CellSet::Background}},
                                           CellCase{true, 512, {0, 1, CellSet::Background}},
                                           CellCase{true, 0xFFFF, {511, 127, CellSet::Background}},
                                           CellCase{false, 0, {0, 0, CellSet::None}},
                                           CellCase{false, 5, {5, 0, CellSet::Bonus}},
                                           CellCase{false, 127, {127, 0, CellSet::Bonus}},
                                           CellCase{false, 128, {0, 0, CellSet::Foreground}},
                                           CellCase{false, 200, {72, 0, CellSet::Foreground}},
                                           CellCase{false, 255, {127, 0, CellSet::Foreground}}));

}  // namespace
}  // namespace kelvarn
