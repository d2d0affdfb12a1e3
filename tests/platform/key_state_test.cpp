// KeyState's release of the keys it holds that are up (Keyboard::SyncHeldKeys of the
// window backends): which keys it asks about and releases, the sides of Shift, and what
// it leaves as it is.
#include "platform/key_state.h"

#include <gtest/gtest.h>

#include <set>

namespace kelvarn {
namespace {

TEST(KeyStateSync, ReleasesTheHeldKeysThatAreUpAndAsksOnlyAboutHeldOnes) {
    KeyState keys;
    keys.Press(34, Key::PageDown, Key::None);
    keys.Press(65, Key::A, Key::None);
    keys.Press(39, Key::Right, Key::None);
    keys.Release(39, Key::Right, Key::None);
    for (Key key : {Key::PageDown, Key::A, Key::Right}) keys.KeyDown(key);  // taps read
    std::set<int> asked;
    keys.ReleaseKeysNotDown([&](int keyId) {
        asked.insert(keyId);
        return keyId == 65;
    });
    EXPECT_EQ(asked, (std::set<int>{34, 65}));
    EXPECT_FALSE(keys.KeyDown(Key::PageDown));
    EXPECT_TRUE(keys.KeyDown(Key::A));
    EXPECT_TRUE(keys.KeyDown(Key::A));
    // The release that arrives later changes nothing; a new press is a press again.
    keys.Release(34, Key::PageDown, Key::None);
    EXPECT_FALSE(keys.KeyDown(Key::PageDown));
    keys.Press(34, Key::PageDown, Key::None);
    EXPECT_TRUE(keys.KeyDown(Key::PageDown));
    EXPECT_TRUE(keys.KeyDown(Key::PageDown));
    EXPECT_EQ(keys.KeyHit(Key::PageDown), 2);
}

// Left and right Shift by their own ids (VK_LSHIFT 160, VK_RSHIFT 161 on Windows), each
// also holding Shift: Shift is down while either side is.
TEST(KeyStateSync, ReleasesEachSideByItsOwnIdAndSharedShiftWithTheLast) {
    KeyState keys;
    keys.Press(160, Key::LeftShift, Key::Shift);
    keys.Press(161, Key::RightShift, Key::Shift);
    for (Key key : {Key::Shift, Key::LeftShift, Key::RightShift}) keys.KeyDown(key);
    keys.ReleaseKeysNotDown([](int keyId) { return keyId == 161; });
    EXPECT_FALSE(keys.KeyDown(Key::LeftShift));
    EXPECT_TRUE(keys.KeyDown(Key::RightShift));
    EXPECT_TRUE(keys.KeyDown(Key::Shift));
    keys.ReleaseKeysNotDown([](int) { return false; });
    EXPECT_FALSE(keys.KeyDown(Key::RightShift));
    EXPECT_FALSE(keys.KeyDown(Key::Shift));
}

// A tap not yet read still reads as down once, and its hit and its place in the queue
// of presses stay.
TEST(KeyStateSync, KeepsTapsNotYetReadHitsAndPresses) {
    KeyState keys;
    keys.Press(112, Key::F1, Key::None);
    keys.ReleaseKeysNotDown([](int) { return false; });
    EXPECT_TRUE(keys.KeyDown(Key::F1));
    EXPECT_FALSE(keys.KeyDown(Key::F1));
    EXPECT_EQ(keys.KeyHit(Key::F1), 1);
    EXPECT_EQ(keys.TakePresses(), std::vector<Key>{Key::F1});
}

}  // namespace
}  // namespace kelvarn
