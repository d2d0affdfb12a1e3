// Tests of the screen's keys that repeat on the clock, against a scripted keyboard.
#include "app/screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace kelvarn {
namespace {

constexpr KeyRepeat kRepeat{150, 60};  // then every 16.67 ms

// One read of a key: the time of the read and whether the key is down then.
struct Read {
    uint64_t atMs;
    bool down = true;
};

// Reads of a key every stepMs from fromMs to toMs (both included), the key held.
std::vector<Read> HeldFrom(uint64_t fromMs, uint64_t toMs, uint64_t stepMs) {
    std::vector<Read> reads;
    for (uint64_t t = fromMs; t <= toMs; t += stepMs) reads.push_back({t});
    return reads;
}

std::vector<Read> Then(std::vector<Read> a, const std::vector<Read>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// KeyHitRepeat at each read, the keyboard polled before it; the times of the hits.
std::vector<uint64_t> HitTimes(Key key, const std::vector<Read>& reads, KeyRepeat repeat) {
    std::vector<KeyTurn> script(reads.size());
    for (size_t i = 0; i < reads.size(); ++i)
        if (reads[i].down) script[i].down = {key};
    auto keyboard = std::make_shared<ScriptedKeyboard>(script);
    Screen screen(nullptr, keyboard);
    std::vector<uint64_t> hits;
    for (const Read& read : reads) {
        keyboard->Poll();
        if (screen.KeyHitRepeat(key, read.atMs, repeat)) hits.push_back(read.atMs);
    }
    return hits;
}

// The repeat counts on the clock, whatever the reads in between: a hit when the key is
// first down, at the delay after it, then 60 a second, at 150 + n * 16.67 ms (the first
// read at or after each of them). A read gives one hit at most; one that comes more than
// a repeat late counts the repeats from itself again.
TEST(ScreenKeys, HeldKeysRepeatOnTheClock) {
    struct Case {
        const char* what;
        std::vector<Read> reads;
        std::vector<uint64_t> hits;
    };
    const Case cases[] = {
        {"read every millisecond", HeldFrom(0, 200, 1), {0, 150, 167, 184, 200}},
        {"read every 3 ms", HeldFrom(0, 200, 3), {0, 150, 168, 186}},
        {"read every 50 ms", HeldFrom(0, 250, 50), {0, 150, 200, 250}},
        {"read at each due time only",
         {{7}, {157}, {174}, {191}, {207}, {224}},
         {7, 157, 174, 191, 207, 224}},
        {"a read 1 ms before each due time",
         {{0}, {149}, {150}, {166}, {167}, {183}, {184}},
         {0, 150, 167, 184}},
        {"a read less than a repeat late keeps the rate",
         {{0}, {150}, {180}, {183}, {184}},
         {0, 150, 180, 184}},
        {"a read more than a repeat late counts from itself",
         {{0}, {400}, {416}, {417}},
         {0, 400, 417}},
        {"released and pressed again",
         Then(Then(HeldFrom(0, 100, 10), {{105, false}}), HeldFrom(110, 270, 10)),
         {0, 110, 260}},
    };
    for (const Case& c : cases) EXPECT_EQ(HitTimes(Key::Left, c.reads, kRepeat), c.hits) << c.what;
}

KeyTurn Held(std::set<Key> keys) {
    KeyTurn turn;
    turn.down = std::move(keys);
    return turn;
}

TEST(ScreenKeys, NextRepeatIsTheEarliestOfTheKeysHeld) {
    auto keyboard = std::make_shared<ScriptedKeyboard>(std::vector<KeyTurn>{
        Held({Key::Up}), Held({Key::Up, Key::Down}), Held({Key::Down}), Held({})});
    Screen screen(nullptr, keyboard);
    EXPECT_EQ(screen.NextRepeatMs(), std::nullopt);
    keyboard->Poll();
    EXPECT_TRUE(screen.KeyHitRepeat(Key::Up, 100, kRepeat));
    EXPECT_FALSE(screen.KeyHitRepeat(Key::Left, 100, kRepeat));  // never down: no repeat
    EXPECT_EQ(screen.NextRepeatMs(), 250u);
    keyboard->Poll();
    EXPECT_FALSE(screen.KeyHitRepeat(Key::Up, 120, kRepeat));
    EXPECT_TRUE(screen.KeyHitRepeat(Key::Down, 120, kRepeat));
    EXPECT_EQ(screen.NextRepeatMs(), 250u);
    keyboard->Poll();
    EXPECT_FALSE(screen.KeyHitRepeat(Key::Up, 130, kRepeat));  // released
    EXPECT_FALSE(screen.KeyHitRepeat(Key::Down, 130, kRepeat));
    EXPECT_EQ(screen.NextRepeatMs(), 270u);
    keyboard->Poll();
    EXPECT_FALSE(screen.KeyHitRepeat(Key::Down, 300, kRepeat));
    EXPECT_EQ(screen.NextRepeatMs(), std::nullopt);
}

TEST(ScreenKeys, FlushClearsKeysAndEveryRepeat) {
    auto keyboard = std::make_shared<ScriptedKeyboard>(
        std::vector<KeyTurn>(3, Held({Key::Left, Key::Down, Key{200}})));
    Screen screen(nullptr, keyboard);
    keyboard->Poll();
    screen.KeyHitRepeat(Key::Left, 0, kRepeat);
    screen.KeyHitRepeat(Key::Down, 0, kRepeat);
    screen.KeyHitRepeat(Key{200}, 0, kRepeat);
    screen.FlushKeysAndRepeats();
    EXPECT_EQ(screen.NextRepeatMs(), std::nullopt);
    EXPECT_FALSE(keyboard->KeyDown(Key::Left));  // the keyboard's own state is flushed too
    keyboard->Poll();
    EXPECT_TRUE(screen.KeyHitRepeat(Key::Left, 10, kRepeat));  // held on: a fresh first hit
    EXPECT_EQ(screen.NextRepeatMs(), 160u);
}

TEST(ScreenHelpersWithoutCanvas, DoNothingAndReadZero) {
    // A repeat left waiting by a keyboard that is gone.
    Screen screen(nullptr,
                  std::make_shared<ScriptedKeyboard>(std::vector<KeyTurn>{{{Key::Left}, {}}}));
    screen.GetKeyboard()->Poll();
    screen.KeyHitRepeat(Key::Left, 0, kRepeat);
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
    EXPECT_EQ(screen.NextRepeatMs(), 150u);
    EXPECT_FALSE(screen.KeyHitRepeat(Key::Left, 150, kRepeat));
    EXPECT_EQ(screen.NextRepeatMs(), std::nullopt);
    screen.FlushKeysAndRepeats();
}

}  // namespace
}  // namespace kelvarn
