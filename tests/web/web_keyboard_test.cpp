// The page's keyboard: presses, releases, latched taps, hit counts, the queue of presses,
// flushing, and the mouse over the canvas.
#include "platform/web/web_keyboard.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvarn {
namespace {

// Feeds a WebKeyboard scripted key and mouse events and checks what its queries then report.
// KeyDown answers for held keys and for a tap since the last query, KeyHit takes a count of
// presses, and TakePresses takes the presses in order. A query uses up what it reports, so the
// order and number of queries matter. The tests also check that KeyHit leaves the tap for KeyDown
// and that TakePresses leaves the counts. A new keyboard is built for each test and table row, so
// no state passes between them.
struct KeyEventStep {
    Key key;
    bool down;
};
// The nearest codes on either side of the range 0 to 255, so the table tests both bounds at their
// edge.
constexpr Key kOutOfRangeHigh = static_cast<Key>(256);
constexpr Key kOutOfRangeLow = static_cast<Key>(-1);

TEST(WebKeyboard, ReadsPressesAsTheViewerExpects) {
    const struct {
        const char* name;
        std::vector<KeyEventStep> events;
        bool downFirst, downSecond;  // two KeyDown queries in a row
        int hits;
    } cases[] = {
        {"held", {{Key::Right, true}}, true, true, 1},
        {"tapped between two turns reads down once",
         {{Key::Right, true}, {Key::Right, false}},
         true,
         false,
         1},
        {"a second press while down is not a hit",
         {{Key::Right, true}, {Key::Right, true}},
         true,
         true,
         1},
        {"two taps are two hits",
         {{Key::Right, true}, {Key::Right, false}, {Key::Right, true}, {Key::Right, false}},
         true,
         false,
         2},
        {"a release alone changes nothing", {{Key::Right, false}}, false, false, 0},
        {"codes outside 0-255 are ignored",
         {{kOutOfRangeHigh, true}, {kOutOfRangeLow, true}},
         false,
         false,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WebKeyboard keyboard;
        for (const auto& e : c.events) keyboard.KeyEvent(e.key, e.down);
        EXPECT_EQ(keyboard.KeyHit(Key::Right), c.hits);
        EXPECT_EQ(keyboard.KeyHit(Key::Right), 0);  // reading clears the count
        EXPECT_EQ(keyboard.KeyDown(Key::Right), c.downFirst);
        // The second query tells a held key from a tap: the first one used up the tap, so a key
        // already released now reads as up.
        EXPECT_EQ(keyboard.KeyDown(Key::Right), c.downSecond);
        EXPECT_FALSE(keyboard.CloseRequested());
    }
}

TEST(WebKeyboard, FlushForgetsHeldKeysUntilPressedAgain) {
    WebKeyboard keyboard;
    keyboard.KeyEvent(Key::Down, true);
    keyboard.Flush();
    EXPECT_FALSE(keyboard.KeyDown(Key::Down));
    EXPECT_EQ(keyboard.KeyHit(Key::Down), 0);
    // This late release must leave nothing behind, so that the next press counts as a new one.
    keyboard.KeyEvent(Key::Down, false);  // the release of the forgotten key
    keyboard.KeyEvent(Key::Down, true);
    EXPECT_TRUE(keyboard.KeyDown(Key::Down));
    EXPECT_EQ(keyboard.KeyHit(Key::Down), 1);
}

TEST(WebKeyboard, ReleaseAllKeepsTapsNotYetRead) {
    WebKeyboard keyboard;
    keyboard.KeyEvent(Key::Left, true);
    keyboard.ReleaseAll();
    EXPECT_TRUE(keyboard.KeyDown(Key::Left));   // the press since the last query
    EXPECT_FALSE(keyboard.KeyDown(Key::Left));  // but no longer held
    EXPECT_EQ(keyboard.KeyHit(Key::Left), 1);
}

// A sync after a box: the page never learns of a release made while the box had the focus,
// so every key held reads as up until it is pressed again.
TEST(WebKeyboard, SyncHeldKeysReleasesEveryHeldKeyAndKeepsTheTapsNotYetRead) {
    WebKeyboard keyboard;
    keyboard.KeyEvent(Key::PageDown, true);
    EXPECT_TRUE(keyboard.KeyDown(Key::PageDown));  // read while held
    keyboard.KeyEvent(Key::Right, true);           // pressed, not yet read
    keyboard.SyncHeldKeys();
    EXPECT_FALSE(keyboard.KeyDown(Key::PageDown));
    EXPECT_TRUE(keyboard.KeyDown(Key::Right));  // the tap reads down once
    EXPECT_FALSE(keyboard.KeyDown(Key::Right));
    EXPECT_EQ(keyboard.KeyHit(Key::PageDown), 1);
    EXPECT_EQ(keyboard.KeyHit(Key::Right), 1);
    EXPECT_EQ(keyboard.TakePresses(), (std::vector<Key>{Key::PageDown, Key::Right}));
    keyboard.KeyEvent(Key::PageDown, false);  // the release after the sync changes nothing
    EXPECT_FALSE(keyboard.KeyDown(Key::PageDown));
    keyboard.KeyEvent(Key::PageDown, true);  // a new press is down again
    EXPECT_TRUE(keyboard.KeyDown(Key::PageDown));
    EXPECT_TRUE(keyboard.KeyDown(Key::PageDown));
    EXPECT_EQ(keyboard.KeyHit(Key::PageDown), 1);
}

TEST(WebKeyboard, QueuesPressesInOrderApartFromTheHitCounts) {
    WebKeyboard keyboard;
    keyboard.KeyEvent(Key::Tab, true);
    keyboard.KeyEvent(Key::Tab, true);  // still down: no second press
    keyboard.KeyEvent(Key::Tab, false);
    keyboard.KeyEvent(Key::F1, true);
    keyboard.KeyEvent(Key::Tab, true);
    EXPECT_EQ(keyboard.TakePresses(), (std::vector<Key>{Key::Tab, Key::F1, Key::Tab}));
    EXPECT_TRUE(keyboard.TakePresses().empty());
    EXPECT_EQ(keyboard.KeyHit(Key::Tab), 2);  // the counts are untouched
    // F1 is still down from above, so it must be released before it can be pressed anew. Otherwise
    // the queue would already be empty and the check after Flush would prove nothing.
    keyboard.KeyEvent(Key::F1, false);
    keyboard.KeyEvent(Key::F1, true);
    keyboard.Flush();
    EXPECT_TRUE(keyboard.TakePresses().empty());
}

TEST(WebKeyboard, ReadsTheMouseWithItsPressesAndWheelStepsOnce) {
    WebKeyboard keyboard;
    EXPECT_FALSE(keyboard.ReadPointer().inside);
    keyboard.PointerButton(10, 20, true);
    keyboard.PointerMove(30, 40, true);
    // A release moves the pointer to 35, 45 but leaves the press position at 10, 20.
    keyboard.PointerButton(35, 45, false);
    keyboard.PointerWheel(1);
    keyboard.PointerWheel(1);
    PointerState first = keyboard.ReadPointer();
    EXPECT_TRUE(first.inside);
    EXPECT_EQ(first.x, 35);
    EXPECT_EQ(first.y, 45);
    EXPECT_FALSE(first.leftDown);
    EXPECT_EQ(first.leftPresses, 1);
    EXPECT_EQ(first.pressX, 10);  // where the button went down
    EXPECT_EQ(first.pressY, 20);
    EXPECT_EQ(first.wheel, 2);
    // Positions outside the canvas are still recorded, negative ones included; the last argument
    // is what clears the inside flag.
    keyboard.PointerMove(-5, 3, false);
    PointerState second = keyboard.ReadPointer();
    EXPECT_FALSE(second.inside);
    EXPECT_EQ(second.x, -5);
    EXPECT_EQ(second.leftPresses, 0);
    EXPECT_EQ(second.wheel, 0);
}

}  // namespace
}  // namespace kelvarn
