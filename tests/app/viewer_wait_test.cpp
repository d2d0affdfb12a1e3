// The desktop loop's waits for input, headless, with window events at set times on the
// fake clock: a press during a wait is handled at once, and a held key repeats on the
// clock however often the loop is woken (by the pointer, or by the window system's own
// repeat of the key).
#include <gtest/gtest.h>

#include <ostream>

#include "tests/app/viewer_fixture.h"

namespace kelvarn::viewertest {
namespace {

using ViewerWait = ViewerTest;

int ScrollX(const Viewer& v) {
    return v.View().ScrollX;
}
int Level(const Viewer& v) {
    return v.CurrentLevel();
}

// A press while the loop waits ends the wait then, and the turn after it acts on the
// press: no further wait, no 50 ms step of the clock.
TEST_F(ViewerWait, APressDuringTheWaitIsHandledAtOnce) {
    WriteStandardArchive();
    for (Key key : {Key::PageDown, Key::Right}) {
        const auto keyboard =
            RunTimed(Script({Hold(key, 20, 30)}, 200), key == Key::PageDown ? Level : ScrollX);
        EXPECT_EQ(keyboard->ChangeTimes(), std::vector<uint64_t>{20}) << KeyCode(key);
        ASSERT_FALSE(keyboard->Waits().empty());
        const TimedKeyboard::Wait& first = keyboard->Waits()[0];
        EXPECT_EQ(first.fromMs, 0u);
        EXPECT_EQ(first.untilMs, 20u);
        EXPECT_TRUE(first.woken);
        // The turn at 20 takes the press in and acts; the one after it draws the change,
        // at 20 too.
        ASSERT_GE(keyboard->seen.size(), 3u);
        EXPECT_EQ(keyboard->seen[1].first, 20u);
        EXPECT_EQ(keyboard->seen[2].first, 20u);
        EXPECT_NE(keyboard->seen[2].second, keyboard->seen[1].second);
    }
}

// Without input, and with nothing due, each wait lasts the whole second.
TEST_F(ViewerWait, WithoutInputEachWaitLastsItsWholeTimeout) {
    WriteStandardArchive();
    const auto keyboard = RunTimed(Script({}, 2300), ScrollX);
    ASSERT_EQ(keyboard->Waits().size(), 3u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(keyboard->Waits()[i].untilMs - keyboard->Waits()[i].fromMs, 1000u) << i;
        EXPECT_FALSE(keyboard->Waits()[i].woken) << i;
    }
    EXPECT_TRUE(keyboard->Waits()[2].woken);  // by the close at 2300
}

struct HeldCase {
    const char* name;
    Key key;
    std::vector<TimedEvent> others;  // besides the key held from 0 to 250 ms
};
void PrintTo(const HeldCase& c, std::ostream* os) {
    *os << c.name;
}

class ViewerHeldKey : public ViewerWait, public ::testing::WithParamInterface<HeldCase> {};

// The key acts at the press, 150 ms later and then 60 times a second (at the whole
// milliseconds at or after 150 + n * 16.67 ms) until it is released at
// 250 ms (the arrow stays within ALPHA's scroll limit of 10), whatever else wakes the
// loop meanwhile.
TEST_P(ViewerHeldKey, RepeatsOnTheClockHoweverOftenTheLoopWakes) {
    const HeldCase& c = GetParam();
    WriteStandardArchive();
    const auto keyboard = RunTimed(Script({Hold(c.key, 0, 250), c.others}, 400),
                                   c.key == Key::PageDown ? Level : ScrollX);
    std::vector<uint64_t> expected = {0};
    for (uint64_t n = 0; 150 + (n * 1000 + 59) / 60 < 250; ++n)
        expected.push_back(150 + (n * 1000 + 59) / 60);
    EXPECT_EQ(keyboard->ChangeTimes(), expected);
    // The other events did wake the loop: a turn for each of them.
    size_t woken = 0;
    for (const TimedKeyboard::Wait& wait : keyboard->Waits()) woken += wait.woken;
    EXPECT_GE(woken, c.others.size() / 2) << "waits " << keyboard->Waits().size();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewerHeldKey,
    ::testing::Values(HeldCase{"ArrowAlone", Key::Right, {}},
                      HeldCase{"ArrowAndThePointerEvery3ms", Key::Right, Moves(1, 249, 3)},
                      HeldCase{"ArrowAndItsOwnRepeatEvery10msFrom100ms", Key::Right,
                               Repeats(Key::Right, 100, 249, 10)},
                      HeldCase{"ArrowAndItsOwnRepeatEvery1ms", Key::Right,
                               Repeats(Key::Right, 1, 249, 1)},
                      HeldCase{"PageDownAndThePointerEvery3ms", Key::PageDown, Moves(1, 249, 3)},
                      HeldCase{"PageDownAndItsOwnRepeatEvery10msFrom100ms", Key::PageDown,
                               Repeats(Key::PageDown, 100, 249, 10)}),
    [](const ::testing::TestParamInfo<HeldCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kelvarn::viewertest
