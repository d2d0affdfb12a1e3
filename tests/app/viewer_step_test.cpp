// The viewer's step driven by a test host turn by turn, as a host with its own frame
// callback drives it: what each step draws, when it is idle, and that it scrolls as the
// desktop loop does.
#include <gtest/gtest.h>

#include "tests/app/viewer_fixture.h"

namespace kelvarn::viewertest {
namespace {

using ViewerStep = ViewerTest;

// A started viewer on the standard archive with a scripted keyboard of its own.
std::shared_ptr<Viewer> StartedViewer(std::shared_ptr<HeadlessWindowSystem> window) {
    ViewerContext context;
    context.arguments = {u"kelvarn-viewer", u"test.DAT"};
    context.windowSystem = std::move(window);
    context.dialogs = std::make_shared<RecordingDialogs>();
    context.clock = std::make_shared<FakeClock>(std::tm{});
    auto viewer = std::make_shared<Viewer>(context);
    EXPECT_EQ(viewer->Start(), std::nullopt);
    return viewer;
}

// A host whose frame callback steps the viewer every 17 ms (about 60 frames a second):
// the held arrow scrolls at the press, on the first step 150 ms later (the tenth, at
// 153 ms) and then on every step, as each comes a 60th of a second or more after the
// repeat before it fell due.
TEST_F(ViewerStep, HeldArrowScrollsStepByStepOnTheClock) {
    WriteStandardArchive();
    const std::vector<KeyTurn> held = Repeat(Turn({Key::Right}), 12);
    auto window =
        std::make_shared<HeadlessWindowSystem>(std::make_shared<ScriptedKeyboard>(held), true);
    const std::shared_ptr<Viewer> stepped = StartedViewer(window);
    auto clock = std::static_pointer_cast<FakeClock>(stepped->GetClock());

    std::vector<int32_t> scroll;
    std::vector<bool> drew, idle;
    for (size_t turn = 0; turn < held.size(); ++turn) {
        if (turn > 0) clock->SleepMs(17);
        const StepResult result = stepped->Step();
        EXPECT_TRUE(result.goOn) << "turn " << turn + 1;
        scroll.push_back(stepped->View().ScrollX);
        drew.push_back(result.drew);
        idle.push_back(result.idle);
        // An idle step tells when the held key repeats: 150 ms after the press.
        EXPECT_EQ(result.dueMs, result.idle ? std::optional<uint64_t>(150) : std::nullopt)
            << "turn " << turn + 1;
    }
    // A step draws when the one before it acted.
    EXPECT_EQ(scroll, (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 4}));
    EXPECT_EQ(drew, (std::vector<bool>{true, true, false, false, false, false, false, false, false,
                                       false, true, true}));
    EXPECT_EQ(idle, (std::vector<bool>{false, true, true, true, true, true, true, true, true, false,
                                       false, false}));
    // The step never sleeps: the host decides.
    EXPECT_EQ(clock->sleeps, 11);
    EXPECT_EQ(clock->sleptMs, 11 * 17);

    // The desktop loop over the same keys shows the same pictures as far as the stepped
    // viewer came (it waits for input instead, and so steps at other times).
    const ViewerRun looped = Run(held);
    ASSERT_EQ(window->Pictures().size(), 4u);
    ASSERT_GE(looped.Pictures().size(), window->Pictures().size());
    for (size_t i = 0; i < window->Pictures().size(); ++i) {
        const PixelImage& a = *window->Pictures()[i];
        const PixelImage& b = *looped.Pictures()[i];
        EXPECT_TRUE(std::equal(a.Data(), a.Data() + 640 * 480 * 4, b.Data())) << "picture " << i;
    }
}

TEST_F(ViewerStep, SaysStopOnEscAndOnACloseRequest) {
    WriteStandardArchive();
    for (const KeyTurn& end : {Turn({}, {Key::Escape}), Turn({}, {}, true)}) {
        auto window = std::make_shared<HeadlessWindowSystem>(
            std::make_shared<ScriptedKeyboard>(std::vector<KeyTurn>{Turn({}), end}), true);
        const std::shared_ptr<Viewer> stepped = StartedViewer(window);
        EXPECT_TRUE(stepped->Step().goOn);
        const StepResult last = stepped->Step();
        EXPECT_FALSE(last.goOn);
        EXPECT_FALSE(last.drew);
    }
}

// Before Start there is no window: the first step says stop and draws nothing.
TEST_F(ViewerStep, WithoutAWindowTheStepSaysStop) {
    Viewer unstarted(ViewerContext{});
    const StepResult result = unstarted.Step();
    EXPECT_FALSE(result.goOn);
    EXPECT_FALSE(result.drew);
}

}  // namespace
}  // namespace kelvarn::viewertest
