// The SDL keyboard: scancode mapping, taps, auto-repeat, flush and close requests from
// SDL events, and real key presses sent to the window with xdotool under X.
#include "platform/desktop/sdl_keyboard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ostream>
#include <thread>
#include <vector>

#include "platform/desktop/sdl_window_system.h"
#include "tests/desktop/desktop_support.h"

namespace kelvarn {
namespace {

using namespace desktop_test;

// Checks the keyboard from the inside out: first the mapping of scancodes, then key state from
// events pushed into SDL's queue, then real presses that travel through the X server to a focused
// window. The queries take in waiting events themselves, so the tests mostly go from event to
// query without a Poll. Queries also use up what they report: KeyHit hands out its count once, and
// KeyDown reports a finished tap once. The order of reads within a test is therefore part of what
// it checks. SDL's queue is shared by the whole process, so the tests empty it or flush before
// they start.
TEST(VirtualKeysOf, MapsScancodesToWindowsCodes) {
    struct Case {
        SDL_Scancode scancode;
        // The shared code is the one that both sides of a modifier answer to, as 16 for either
        // Shift key; 0 means there is none.
        int own, shared;
    };
    // The digits are tested at both ends because SDL places 0 after 9 while the Windows codes
    // place it before 1, so a single offset cannot map them all. The same holds for the keypad
    // digits. Keypad Enter shares code 13 with Return, and an unknown scancode gives no key.
    const Case cases[] = {
        {SDL_SCANCODE_TAB, 9, 0},       {SDL_SCANCODE_RETURN, 13, 0},
        {SDL_SCANCODE_KP_ENTER, 13, 0}, {SDL_SCANCODE_ESCAPE, 27, 0},
        {SDL_SCANCODE_SPACE, 32, 0},    {SDL_SCANCODE_PAGEUP, 33, 0},
        {SDL_SCANCODE_PAGEDOWN, 34, 0}, {SDL_SCANCODE_END, 35, 0},
        {SDL_SCANCODE_HOME, 36, 0},     {SDL_SCANCODE_LEFT, 37, 0},
        {SDL_SCANCODE_UP, 38, 0},       {SDL_SCANCODE_RIGHT, 39, 0},
        {SDL_SCANCODE_DOWN, 40, 0},     {SDL_SCANCODE_INSERT, 45, 0},
        {SDL_SCANCODE_DELETE, 46, 0},   {SDL_SCANCODE_0, 48, 0},
        {SDL_SCANCODE_1, 49, 0},        {SDL_SCANCODE_9, 57, 0},
        {SDL_SCANCODE_A, 65, 0},        {SDL_SCANCODE_Z, 90, 0},
        {SDL_SCANCODE_KP_0, 96, 0},     {SDL_SCANCODE_KP_9, 105, 0},
        {SDL_SCANCODE_F1, 112, 0},      {SDL_SCANCODE_F5, 116, 0},
        {SDL_SCANCODE_F12, 123, 0},     {SDL_SCANCODE_LSHIFT, 160, 16},
        {SDL_SCANCODE_RSHIFT, 161, 16}, {SDL_SCANCODE_LCTRL, 162, 17},
        {SDL_SCANCODE_RALT, 165, 18},   {SDL_SCANCODE_UNKNOWN, 0, 0},
    };
    for (const Case& c : cases) {
        ScancodeKeys keys = KeysOf(c.scancode);
        EXPECT_EQ(KeyCode(keys.own), c.own) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(KeyCode(keys.shared), c.shared) << SDL_GetScancodeName(c.scancode);
    }
}

// SDL events pushed into SDL's queue, then queries; needs no display.
struct Step {
    enum Kind { Press, Release, Repeat, Flush, Sync, FocusLost, Down, Hits } kind;
    int arg;           // scancode for events, key code for queries
    int expected = 0;  // KeyDown as 0/1, or the hit count
};

struct EventCase {
    // Also becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::vector<Step> steps;
};
void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

// Fills in the scancode but leaves the key symbol at zero, so the keyboard has to work from the
// scancode alone. SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a
// negative number on an error.
void Push(SDL_Scancode scancode, bool down, bool repeat) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

class SdlKeyboardEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(SdlKeyboardEvents, KeepsTheKeyState) {
    SdlKeyboard keyboard;
    keyboard.Poll();  // whatever an earlier test left in the queue
    int index = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        auto sc = static_cast<SDL_Scancode>(step.arg);
        switch (step.kind) {
            case Step::Press:
                Push(sc, true, false);
                break;
            case Step::Release:
                Push(sc, false, false);
                break;
            case Step::Repeat:
                Push(sc, true, true);
                break;
            case Step::Flush:
                keyboard.Flush();
                break;
            case Step::Sync:
                keyboard.SyncHeldKeys();
                break;
            case Step::FocusLost: {
                SDL_Event event{};
                event.type = SDL_WINDOWEVENT;
                event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
                ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
                break;
            }
            case Step::Down:
                EXPECT_EQ(keyboard.KeyDown(Key{step.arg}), step.expected != 0);
                break;
            case Step::Hits:
                EXPECT_EQ(keyboard.KeyHit(Key{step.arg}), step.expected);
                break;
        }
    }
}

// Event steps take these scancodes, query steps take key codes: kA is read as 65, kRight as 39,
// kF1 as 112, and the Shift keys as 160 and 161 or together as 16.
constexpr int kA = SDL_SCANCODE_A, kRight = SDL_SCANCODE_RIGHT, kLShift = SDL_SCANCODE_LSHIFT,
              kRShift = SDL_SCANCODE_RSHIFT, kF1 = SDL_SCANCODE_F1;

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlKeyboardEvents,
    ::testing::Values(
        // Pressed and released between two reads: down once, one hit.
        EventCase{"Tap",
                  {{Step::Press, kA},
                   {Step::Release, kA},
                   {Step::Down, 65, 1},
                   {Step::Down, 65, 0},
                   {Step::Hits, 65, 1},
                   {Step::Hits, 65, 0}}},
        EventCase{"Held",
                  {{Step::Press, kRight},
                   {Step::Down, 39, 1},
                   {Step::Down, 39, 1},
                   {Step::Release, kRight},
                   {Step::Down, 39, 0}}},
        EventCase{"AutoRepeatIsNoHit",
                  {{Step::Press, kRight},
                   {Step::Repeat, kRight},
                   {Step::Repeat, kRight},
                   {Step::Repeat, kRight},
                   {Step::Hits, 39, 1},
                   {Step::Down, 39, 1}}},
        EventCase{"EachPressIsAHit",
                  {{Step::Press, kA},
                   {Step::Release, kA},
                   {Step::Press, kA},
                   {Step::Release, kA},
                   {Step::Press, kA},
                   {Step::Hits, 65, 3}}},
        // Keys held at a flush read as up until pressed again.
        EventCase{"FlushForgetsHeldKeys",
                  {{Step::Press, kF1},
                   {Step::Press, kA},
                   {Step::Flush, 0},
                   {Step::Hits, 112, 0},
                   {Step::Down, 112, 0},
                   {Step::Down, 65, 0},
                   {Step::Repeat, kA},
                   {Step::Down, 65, 0},
                   {Step::Release, kA},
                   {Step::Press, kA},
                   {Step::Down, 65, 1},
                   {Step::Hits, 65, 1}}},
        // Events still queued when Flush is called are flushed too.
        EventCase{"FlushTakesQueuedEvents",
                  {{Step::Press, kF1},
                   {Step::Release, kF1},
                   {Step::Flush, 0},
                   {Step::Down, 112, 0},
                   {Step::Hits, 112, 0}}},
        EventCase{"ShiftIsDownWhileEitherSideIs",
                  {{Step::Press, kLShift},
                   {Step::Press, kRShift},
                   {Step::Release, kLShift},
                   {Step::Down, 16, 1},
                   {Step::Down, 160, 1},
                   {Step::Down, 160, 0},
                   {Step::Down, 161, 1},
                   {Step::Release, kRShift},
                   {Step::Down, 16, 0},
                   {Step::Hits, 16, 2}}},
        // A pushed press leaves SDL's keyboard state as it is, so the state reads the key
        // as up: SyncHeldKeys releases it. Its tap was read already; its hit stays.
        EventCase{"SyncReleasesAKeyUpInSdlsState",
                  {{Step::Press, kRight},
                   {Step::Press, kLShift},
                   {Step::Down, 39, 1},
                   {Step::Down, 16, 1},
                   {Step::Sync, 0},
                   {Step::Down, 39, 0},
                   {Step::Down, 16, 0},
                   {Step::Hits, 39, 1}}},
        // The window lost the focus: every key up, the taps not yet read kept.
        EventCase{"FocusLossReleasesEveryKey",
                  {{Step::Press, kRight},
                   {Step::Press, kA},
                   {Step::Down, 39, 1},
                   {Step::FocusLost, 0},
                   {Step::Down, 39, 0},
                   {Step::Down, 65, 1},
                   {Step::Down, 65, 0},
                   {Step::Hits, 65, 1}}},
        EventCase{
            "CodesOutsideTheTable",
            {{Step::Press, kA}, {Step::Down, -1, 0}, {Step::Down, 256, 0}, {Step::Hits, 1000, 0}}}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return info.param.name; });

TEST(SdlKeyboardClose, QuitAndWindowCloseRequestTheClose) {
    // SDL reports the closing of a single window and the end of the whole program as different
    // events; either one has to count as a request.
    for (bool windowEvent : {false, true}) {
        SdlKeyboard keyboard;
        keyboard.Poll();
        EXPECT_FALSE(keyboard.CloseRequested());
        SDL_Event event{};
        if (windowEvent) {
            event.type = SDL_WINDOWEVENT;
            event.window.event = SDL_WINDOWEVENT_CLOSE;
        } else {
            event.type = SDL_QUIT;
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        EXPECT_TRUE(keyboard.CloseRequested()) << (windowEvent ? "window close" : "quit");
        // Flush clears the keys but must keep the close request, or a flush between the user's
        // click and the next check would lose it.
        keyboard.Flush();
        EXPECT_TRUE(keyboard.CloseRequested()) << "the request stays set";
    }
}

// The wait for input: an event in SDL's queue ends it at once and stays there for Poll;
// with none it lasts its whole timeout. The clock passed is not used.
TEST(SdlKeyboardWait, AnEventEndsTheWaitAndWaitsForPoll) {
    SdlKeyboard keyboard;
    keyboard.Poll();
    FakeClock clock{std::tm{}};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(keyboard.WaitForInput(clock, 30));
    // SDL counts whole milliseconds from a start within one.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(29));
    Push(SDL_SCANCODE_A, true, false);
    EXPECT_TRUE(keyboard.WaitForInput(clock, 60000));
    EXPECT_TRUE(keyboard.WaitForInput(clock, 60000));  // still queued
    EXPECT_EQ(clock.sleeps, 0);
    keyboard.Poll();
    EXPECT_EQ(keyboard.KeyHit(Key::A), 1);
    keyboard.Flush();
}

// Real key presses from the X server (XTEST) to a focused window.
class SdlKeyboardX : public ::testing::Test {
protected:
    // F12, which no test here counts.
    static constexpr Key kSentinel{123};

    void SetUp() override {
        KELVARN_REQUIRE_DISPLAY();
        WindowRequest request;
        request.width = 160;
        request.height = 120;
        request.title = T(caption);
        canvas = system.OpenWindow(request);
        ASSERT_TRUE(canvas);
        canvas->Clear();
        canvas->Present();
        std::string id = FindWindow(caption);
        ASSERT_FALSE(id.empty());
        ASSERT_EQ(RunCommand("xdotool windowfocus --sync " + id).status, 0);
        keyboard = system.GetKeyboard();
        // Keys reach the window once its focus change has arrived; then a clean state.
        ASSERT_TRUE(SentinelArrives()) << "no key reached the focused window";
        keyboard->Flush();
    }
    // Presses the sentinel key and waits until the keyboard has it. The X server delivers
    // key events in order, so every key sent before it has arrived too.
    bool SentinelArrives() {
        if (RunCommand("xdotool key F12").status != 0) return false;
        return WaitUntil([this] {
            keyboard->Poll();
            return keyboard->KeyHit(kSentinel) > 0;
        });
    }
    // Runs xdotool, waits until its keys have arrived and returns the key's hits; the
    // latch of the key is left as it is.
    int HitsAfter(const std::string& actions, Key key) {
        EXPECT_EQ(RunCommand("xdotool " + actions).status, 0) << actions;
        EXPECT_TRUE(SentinelArrives()) << "the keys of " << actions << " did not arrive";
        return keyboard->KeyHit(key);
    }
    std::string caption = UniqueCaption("Kelvarn keyboard test");
    SdlWindowSystem system;
    CanvasPtr canvas;
    KeyboardPtr keyboard;
};

TEST_F(SdlKeyboardX, ATapBetweenTwoReadsIsSeenOnce) {
    EXPECT_EQ(HitsAfter("keydown Tab sleep 0.01 keyup Tab", Key::Tab), 1);
    EXPECT_TRUE(keyboard->KeyDown(Key::Tab));
    EXPECT_FALSE(keyboard->KeyDown(Key::Tab));
}

TEST_F(SdlKeyboardX, CountsEveryPressOfTheKeys) {
    EXPECT_EQ(HitsAfter("key --delay 30 F5 F5 F5", Key::F5), 3);
    EXPECT_EQ(HitsAfter("key --delay 30 Prior Next Next", Key::PageDown), 2);
    EXPECT_EQ(keyboard->KeyHit(Key::PageUp), 1);
}

// Held past the X server's auto-repeat delay, until a few repeated presses have come:
// down at every look meanwhile, and one hit.
TEST_F(SdlKeyboardX, AutoRepeatOfAHeldKeyIsOneHit) {
    static std::atomic<int> repeats;
    repeats = 0;
    auto watch = [](void*, SDL_Event* event) {
        if (event->type == SDL_KEYDOWN && event->key.repeat) ++repeats;
        return 0;
    };
    SDL_AddEventWatch(watch, nullptr);
    EXPECT_EQ(RunCommand("xdotool keydown Right").status, 0);
    const bool pressed = WaitUntil([this] {
        keyboard->Poll();
        return keyboard->KeyDown(Key::Right);
    });
    bool alwaysDown = true;
    const bool repeated = pressed && WaitUntil([this, &alwaysDown] {
                              keyboard->Poll();
                              alwaysDown = keyboard->KeyDown(Key::Right) && alwaysDown;
                              return repeats.load() >= 3;
                          });
    EXPECT_EQ(RunCommand("xdotool keyup Right").status, 0);
    EXPECT_TRUE(SentinelArrives()) << "the release did not arrive";
    SDL_DelEventWatch(watch, nullptr);
    EXPECT_TRUE(pressed) << "the press did not arrive";
    EXPECT_TRUE(repeated) << "the X server sent " << repeats.load() << " auto-repeats";
    EXPECT_TRUE(alwaysDown);
    EXPECT_EQ(keyboard->KeyHit(Key::Right), 1);
    EXPECT_FALSE(keyboard->KeyDown(Key::Right));
}

// A key sent from another process ends a long wait for input; Poll then reads it.
TEST_F(SdlKeyboardX, AKeyEndsTheWaitForInput) {
    FakeClock clock{std::tm{}};
    keyboard->Poll();
    std::thread sender([] { RunCommand("xdotool key F5"); });
    const bool woken = keyboard->WaitForInput(clock, 60000);
    sender.join();
    EXPECT_TRUE(woken);
    EXPECT_TRUE(WaitUntil([this] {
        keyboard->Poll();
        return keyboard->KeyHit(Key::F5) > 0;
    }));
}

// Keys held on the keyboard are held in SDL's keyboard state too: SyncHeldKeys keeps them,
// each side of Shift by its own scancode.
TEST_F(SdlKeyboardX, SyncHeldKeysKeepsTheKeysHeldOnTheKeyboard) {
    ASSERT_EQ(RunCommand("xdotool keydown Shift_L keydown Next").status, 0);
    WaitUntil([this] {
        keyboard->Poll();
        return keyboard->KeyDown(Key::LeftShift) && keyboard->KeyDown(Key::PageDown);
    });
    keyboard->SyncHeldKeys();
    for (Key key : {Key::PageDown, Key::LeftShift, Key::Shift})
        EXPECT_TRUE(keyboard->KeyDown(key)) << KeyCode(key);
    EXPECT_FALSE(keyboard->KeyDown(Key::RightShift));
    EXPECT_EQ(RunCommand("xdotool keyup Next keyup Shift_L").status, 0);
    WaitUntil([this] {
        keyboard->Poll();
        return !keyboard->KeyDown(Key::PageDown) && !keyboard->KeyDown(Key::Shift);
    });
    EXPECT_FALSE(keyboard->KeyDown(Key::PageDown));
    EXPECT_FALSE(keyboard->KeyDown(Key::Shift));
}

}  // namespace
}  // namespace kelvarn
