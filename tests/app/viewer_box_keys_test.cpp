// The keys across a box in the running headless viewer: a loader's warning box opens in a
// level switch, and the key that made the switch, released while the box had the
// keyboard, acts no more once the box is closed; a key still held after the box goes on
// repeating.
#include <gtest/gtest.h>

#include <array>
#include <ostream>

#include "platform/key_state.h"
#include "tests/app/viewer_fixture.h"

namespace kelvarn::viewertest {
namespace {

// A keyboard kept as the window backends keep theirs: a KeyState fed with the presses and
// releases between the script's turns, whose down keys are the keys physically held. A
// box's window may take the keyboard (ChangeUnseen): the keys held change without any
// event reaching this keyboard. SyncHeldKeys reads the keys physically held.
class EventKeyboard : public ScriptedKeyboard {
public:
    using ScriptedKeyboard::ScriptedKeyboard;
    void Poll() override {
        ScriptedKeyboard::Poll();
        for (int code = 1; code < 256; ++code) {
            const bool down = ScriptedKeyboard::KeyDown(Key{code});
            if (down == physical_[size_t(code)]) continue;
            physical_[size_t(code)] = down;
            if (down)
                keys_.Press(code, Key{code}, Key::None);
            else
                keys_.Release(code, Key{code}, Key::None);
        }
    }
    bool KeyDown(Key key) override { return keys_.KeyDown(key); }
    int KeyHit(Key key) override { return keys_.KeyHit(key); }
    void Flush() override {
        ScriptedKeyboard::Flush();
        keys_.Flush();
    }
    std::vector<Key> TakePresses() override { return keys_.TakePresses(); }
    void SyncHeldKeys() override {
        keys_.ReleaseKeysNotDown([&](int keyId) { return physical_[size_t(keyId)]; });
    }
    // Another window has the keyboard: the keys physically held become these.
    void ChangeUnseen(const std::set<Key>& held) {
        physical_.fill(false);
        for (Key key : held) physical_[size_t(KeyCode(key))] = true;
    }

private:
    KeyState keys_;
    std::array<bool, 256> physical_{};
};

// The dialogs, with a hook while each message box is open.
class HookedDialogs : public RecordingDialogs {
public:
    void Message(const Text& caption, const Text& text, bool error) override {
        RecordingDialogs::Message(caption, text, error);
        if (whileOpen) whileOpen();
    }
    std::function<void()> whileOpen;
};

struct BoxCase {
    const char* name;
    std::vector<KeyTurn> turns;  // from the turn that presses Page Down
    std::set<Key> heldAfterBox;  // the keys physically held when each box is closed
    std::vector<std::string> loads;
};
void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

class ViewerBoxKeys : public ViewerTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(ViewerBoxKeys, KeysAfterTheBoxAreThoseHeld) {
    const BoxCase& c = GetParam();
    ASSERT_TRUE(
        ArchiveWriter().AddRaw(damaged::WrongSpriteFlagInALaterLevel()).WriteFile("test.DAT"));
    ViewerRun run;
    auto keyboard = std::make_shared<EventKeyboard>(c.turns);
    auto dialogs = std::make_shared<HookedDialogs>();
    dialogs->whileOpen = [&] { keyboard->ChangeUnseen(c.heldAfterBox); };
    run.keyboard = keyboard;
    run.dialogs = dialogs;
    run = RunWith(std::move(run), {"kelvarn-viewer", "test.DAT"});
    EXPECT_EQ(run.status, 0);

    std::vector<std::string> loads;
    for (const std::string& line : LogLines())
        if (line.rfind("loading level file ", 0) == 0) loads.push_back(line);
    EXPECT_EQ(loads, c.loads);
    size_t betaLoads = 0;
    for (const std::string& load : loads) betaLoads += load.find("BETA") != std::string::npos;
    ASSERT_EQ(dialogs->messages.size(), betaLoads);
    for (const auto& box : dialogs->messages)
        EXPECT_EQ(box.text, u"WARNING: wrong flag in sprite file");
}

const char* const kAlpha = "loading level file ALPHA... done";
const char* const kBeta = "loading level file BETA... done";

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewerBoxKeys,
    ::testing::Values(
        // Released while the box was open: one switch, however long the loop goes on.
        BoxCase{"ReleasedDuringTheBoxSwitchesOnce",
                Then({Turn({Key::PageDown})}, Repeat(Turn({}), 12)),
                {},
                {kAlpha, kBeta}},
        // Held on: the repeat of a held Page Down (at the press on the first turn, 150 ms
        // later on the fifth, after three idle waits of 50 ms, then 60 a second, on every
        // other turn: the turn between draws the switch), each BETA with its box again,
        // until the key is released.
        BoxCase{"HeldThroughTheBoxRepeats",
                Then(Repeat(Turn({Key::PageDown}), 7), Repeat(Turn({}), 6)),
                {Key::PageDown},
                {kAlpha, kBeta, kAlpha, kBeta}}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kelvarn::viewertest
