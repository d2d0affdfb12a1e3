// The page's keyboard: presses, releases, latched taps, hit counts and flushing.
#include "platform/web/web_keyboard.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvarn {
namespace {

struct KeyEventStep {
    int vk;
    bool down;
};

TEST(WebKeyboard, ReadsPressesAsTheViewerExpects) {
    const struct {
        const char* name;
        std::vector<KeyEventStep> events;
        bool downFirst, downSecond;  // two KeyDown queries in a row
        int hits;
    } cases[] = {
        {"held", {{39, true}}, true, true, 1},
        {"tapped between two turns reads down once", {{39, true}, {39, false}}, true, false, 1},
        {"a second press while down is not a hit", {{39, true}, {39, true}}, true, true, 1},
        {"two taps are two hits",
         {{39, true}, {39, false}, {39, true}, {39, false}},
         true,
         false,
         2},
        {"a release alone changes nothing", {{39, false}}, false, false, 0},
        {"codes outside 0-255 are ignored", {{256, true}, {-1, true}}, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WebKeyboard keyboard;
        for (const auto& e : c.events) keyboard.KeyEvent(e.vk, e.down);
        EXPECT_EQ(keyboard.KeyHit(39), c.hits);
        EXPECT_EQ(keyboard.KeyHit(39), 0);  // reading clears the count
        EXPECT_EQ(keyboard.KeyDown(39), c.downFirst);
        EXPECT_EQ(keyboard.KeyDown(39), c.downSecond);
        EXPECT_FALSE(keyboard.CloseRequested());
    }
}

TEST(WebKeyboard, FlushForgetsHeldKeysUntilPressedAgain) {
    WebKeyboard keyboard;
    keyboard.KeyEvent(40, true);
    keyboard.Flush();
    EXPECT_FALSE(keyboard.KeyDown(40));
    EXPECT_EQ(keyboard.KeyHit(40), 0);
    keyboard.KeyEvent(40, false);  // the release of the forgotten key
    keyboard.KeyEvent(40, true);
    EXPECT_TRUE(keyboard.KeyDown(40));
    EXPECT_EQ(keyboard.KeyHit(40), 1);
}

TEST(WebKeyboard, ReleaseAllKeepsTapsNotYetRead) {
    WebKeyboard keyboard;
    keyboard.KeyEvent(37, true);
    keyboard.ReleaseAll();
    EXPECT_TRUE(keyboard.KeyDown(37));   // the press since the last query
    EXPECT_FALSE(keyboard.KeyDown(37));  // but no longer held
    EXPECT_EQ(keyboard.KeyHit(37), 1);
}

}  // namespace
}  // namespace kelvarn
