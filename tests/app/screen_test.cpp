// Tests of the screen's keys with auto-repeat against a scripted keyboard.
#include "app/screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace kelvarn {
namespace {

// KeyHitRepeat once a turn for `turns` turns, the key held except on the turns in upTurns
// (counted from 1); each turn's result and the counter after it.
std::vector<std::pair<bool, int>> HoldKey(Key key, int turns, uint8_t delay, uint8_t rate,
                                          const std::set<int>& upTurns = {}) {
    std::vector<KeyTurn> script(static_cast<size_t>(turns));
    for (int t = 0; t < turns; ++t)
        if (!upTurns.count(t + 1)) script[static_cast<size_t>(t)].down = {key};
    auto keyboard = std::make_shared<ScriptedKeyboard>(script);
    Screen screen(nullptr, keyboard);
    std::vector<std::pair<bool, int>> out;
    for (int t = 0; t < turns; ++t) {
        keyboard->Poll();
        bool hit = screen.KeyHitRepeat(key, delay, rate);
        out.emplace_back(hit, screen.KeyRepeatCounters()[size_t(KeyCode(key))]);
    }
    return out;
}

TEST(ScreenKeys, KeyRepeatWithDelayFourRateOne) {
    const std::vector<std::pair<bool, int>> expected = {
        {true, 1}, {false, 2}, {false, 3}, {false, 4}, {true, 4}, {true, 4}, {true, 4}};
    EXPECT_EQ(HoldKey(Key::Left, 7, 4, 1), expected);
}

TEST(ScreenKeys, KeyRepeatWithDelayFourRateTwoHitsOnTurnsOneFiveSevenNine) {
    std::vector<int> hitTurns;
    const auto turns = HoldKey(Key::Right, 11, 4, 2);
    for (size_t t = 0; t < turns.size(); ++t)
        if (turns[t].first) hitTurns.push_back(static_cast<int>(t) + 1);
    EXPECT_EQ(hitTurns, (std::vector<int>{1, 5, 7, 9, 11}));
}

TEST(ScreenKeys, ReleasingAKeyStartsItsRepeatAgain) {
    const auto turns = HoldKey(Key::Down, 6, 4, 1, {3});
    const std::vector<std::pair<bool, int>> expected = {{true, 1}, {false, 2}, {false, 0},
                                                        {true, 1}, {false, 2}, {false, 3}};
    EXPECT_EQ(turns, expected);
}

KeyTurn Held(std::set<Key> keys) {
    KeyTurn turn;
    turn.down = std::move(keys);
    return turn;
}

TEST(ScreenKeys, KeyNeverDownKeepsItsCounterAtZero) {
    auto keyboard = std::make_shared<ScriptedKeyboard>(std::vector<KeyTurn>(3, Held({Key::Up})));
    Screen screen(nullptr, keyboard);
    for (int t = 0; t < 3; ++t) {
        keyboard->Poll();
        EXPECT_FALSE(screen.KeyHitRepeat(Key::Left, 4, 1));
        EXPECT_EQ(screen.KeyRepeatCounters()[37], 0);
        EXPECT_TRUE(screen.KeyHitRepeat(Key::Up, 4, 1) == (t == 0));
    }
}

TEST(ScreenKeys, FlushClearsKeysAndEveryCounter) {
    auto keyboard = std::make_shared<ScriptedKeyboard>(
        std::vector<KeyTurn>(3, Held({Key::Left, Key::Down, Key{200}})));
    Screen screen(nullptr, keyboard);
    keyboard->Poll();
    screen.KeyHitRepeat(Key::Left, 4, 1);
    screen.KeyHitRepeat(Key::Down, 4, 1);
    screen.KeyHitRepeat(Key{200}, 4, 1);
    screen.FlushKeysAndRepeats();
    for (int k = 0; k < 256; ++k) EXPECT_EQ(screen.KeyRepeatCounters()[k], 0) << k;
    EXPECT_FALSE(keyboard->KeyDown(Key::Left));  // the keyboard's own state is flushed too
    keyboard->Poll();
    EXPECT_TRUE(screen.KeyHitRepeat(Key::Left, 4, 1));  // held on: a fresh first hit
}

TEST(ScreenHelpersWithoutCanvas, DoNothingAndReadZero) {
    // A counter left at 1 by a keyboard that is gone.
    Screen screen(nullptr,
                  std::make_shared<ScriptedKeyboard>(std::vector<KeyTurn>{{{Key::Left}, {}}}));
    screen.GetKeyboard()->Poll();
    screen.KeyHitRepeat(Key::Left, 4, 1);
    screen.Release();
    screen.SetVirtualResolution(320, 240);
    EXPECT_EQ(screen.VirtualScaleX(), 1.0);
    screen.SetColorRGB(0x123456);
    EXPECT_EQ(screen.GetColorRGB(), 0u);
    EXPECT_EQ(screen.GetClearColorRGB(), 0u);
    screen.SetScaleVirtual(2, 2);
    screen.DrawImageVirtual(nullptr, 0, 0, 0);
    screen.DrawRectVirtual(0, 0, 1, 1);
    screen.DrawTextVirtual(u"x", 0, 0, TextStyle::Outline, 0);
    screen.DrawTextOutlined(u"x", 0, 0, 0);
    screen.DrawTextBlock(u"x y", 0, 0, 10, 10, TextAlign::End, TextAlign::End, TextStyle::Outline,
                         0);
    EXPECT_EQ(screen.KeyRepeatCounters()[37], 1);
    EXPECT_FALSE(screen.KeyHitRepeat(Key::Left, 4, 1));
    EXPECT_EQ(screen.KeyRepeatCounters()[37], 0);
    screen.FlushKeysAndRepeats();
}

}  // namespace
}  // namespace kelvarn
