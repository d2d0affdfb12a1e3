// The headless window system: what it records, the pictures it keeps, its keyboard.
#include "platform/headless_window_system.h"

#include <gtest/gtest.h>

namespace kelvarn {
namespace {

TEST(HeadlessWindowSystem, OpensASoftwareCanvasOfTheRequestedSize) {
    HeadlessWindowSystem windows;
    WindowRequest request;
    request.width = 64;
    request.height = 48;
    request.title = T("Kelvarn Level Viewer v1.0 - DEMO.DAT");
    CanvasPtr canvas = windows.OpenWindow(request);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas, windows.Window());
    EXPECT_EQ(canvas->Width(), 64);
    EXPECT_EQ(canvas->Height(), 48);
    ASSERT_EQ(windows.Requests().size(), 1u);
    EXPECT_EQ(windows.Requests()[0].title, request.title);
    // The test never sets hertz, so 60 is the rate a request carries when its caller leaves it
    // alone.
    EXPECT_EQ(windows.Requests()[0].hertz, 60);
}

TEST(HeadlessWindowSystem, RefusesUnusableSizesButRecordsThem) {
    HeadlessWindowSystem windows;
    // Only the width is bad here, since the height keeps its default: zero, negative, and one past
    // the side limit. Each refusal must still add an entry to Requests().
    for (int width : {0, -640, kMaxPixelImageSide + 1}) {
        WindowRequest request;
        request.width = width;
        EXPECT_EQ(windows.OpenWindow(request), nullptr);
    }
    EXPECT_EQ(windows.Requests().size(), 3u);
    EXPECT_EQ(windows.Window(), nullptr);
}

// The colour has to be set before Clear, which fills with the clear colour of that moment; Present
// then hands the filled picture over as one frame.
void PresentInColour(Canvas& canvas, int red) {
    canvas.SetClearColor(red, 0, 0);
    canvas.Clear();
    canvas.Present();
}

TEST(HeadlessWindowSystem, KeepsTheLastPictureAsACopy) {
    HeadlessWindowSystem windows;
    WindowRequest request;
    request.width = 4;
    request.height = 3;
    CanvasPtr canvas = windows.OpenWindow(request);
    EXPECT_EQ(windows.LastPicture(), nullptr);
    PresentInColour(*canvas, 10);
    // Held across the second present, so the check of its pixel below shows that a later frame is
    // not written into an earlier picture.
    PixelImagePtr first = windows.LastPicture();
    PresentInColour(*canvas, 20);
    canvas->Clear();  // drawing after a present does not change what was presented
    canvas->SetClearColor(99, 0, 0);
    canvas->Clear();
    EXPECT_EQ(windows.PresentedCount(), 2);
    // Red 10 is 0x0A in bits 16 to 23 under an opaque alpha, and (3, 2) is the last pixel of the 4
    // x 3 picture.
    EXPECT_EQ(first->ReadPixel(3, 2), 0xFF0A0000u);
    EXPECT_EQ(windows.LastPicture()->ReadPixel(3, 2), 0xFF140000u);
    EXPECT_TRUE(windows.Pictures().empty());
}

TEST(HeadlessWindowSystem, KeepsEveryPictureWhenAsked) {
    // The second argument turns on the keeping of every picture; without it Pictures() stays
    // empty, as the test above checks.
    HeadlessWindowSystem windows(nullptr, true);
    WindowRequest request;
    request.width = 2;
    request.height = 2;
    CanvasPtr canvas = windows.OpenWindow(request);
    for (int red : {1, 2, 3}) PresentInColour(*canvas, red);
    ASSERT_EQ(windows.Pictures().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(windows.Pictures()[size_t(i)]->ReadPixel(1, 1), 0xFF000000u | (i + 1) << 16);
}

TEST(HeadlessWindowSystem, ACanvasMayOutliveItsWindowSystem) {
    // Declared outside the block so that the window system is destroyed first; the present that
    // follows must work without it.
    CanvasPtr canvas;
    {
        HeadlessWindowSystem windows;
        WindowRequest request;
        canvas = windows.OpenWindow(request);
    }
    PresentInColour(*canvas, 5);
    EXPECT_EQ(std::static_pointer_cast<SoftwareCanvas>(canvas)->PresentedFrames(), 1);
}

TEST(HeadlessWindowSystem, GivesTheKeyboardItWasMadeWith) {
    auto keys = std::make_shared<ScriptedKeyboard>(std::vector<KeyTurn>{{{Key::Left}, {}, false}});
    HeadlessWindowSystem windows(keys);
    // Compares pointers: the same keyboard object must come back, not an equal one.
    EXPECT_EQ(windows.GetKeyboard(), keys);
    // Without one, an empty script: the window's close is requested after the first poll.
    HeadlessWindowSystem bare;
    ASSERT_NE(bare.GetKeyboard(), nullptr);
    bare.GetKeyboard()->Poll();
    EXPECT_TRUE(bare.GetKeyboard()->CloseRequested());
}

}  // namespace
}  // namespace kelvarn
