// The software presentation on a window surface: it shows exactly the software canvas's
// picture in a real window.
#include <gtest/gtest.h>

#include <memory>

#include "platform/desktop/sdl_window_system.h"
#include "platform/desktop/surface_canvas.h"
#include "platform/presentation_choice.h"
#include "tests/desktop/desktop_support.h"

namespace kelvarn {
namespace {

using namespace desktop_test;

// What the surface presents is the canvas's picture, pixel for pixel; the window system
// asked for the software presentation gives a SurfaceCanvas of the requested size.
TEST(SurfaceCanvasWindow, PresentShowsThePicture) {
    KELVARN_REQUIRE_DISPLAY();
    const std::string caption = UniqueCaption("Kelvarn surface canvas test");
    WindowRequest request;
    request.title = T(caption);
    request.hertz = 0;
    SdlWindowSystem system(kSoftwarePresentation);
    auto canvas = std::dynamic_pointer_cast<SurfaceCanvas>(system.OpenWindow(request));
    ASSERT_TRUE(canvas);
    EXPECT_EQ(system.LastPresentation(), Presentation::Software);
    ASSERT_EQ(canvas->Width(), 640);
    ASSERT_EQ(canvas->Height(), 480);

    PixelImagePtr tiles = CreatePixelImage(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            tiles->WritePixel(x, y,
                              (x + y) % 5 ? 0xFF000000u | uint32_t(x * 7919 + y * 104729) : 0);
    ImagePtr image = CreateImage(tiles, 16, 16, 0, 2, 0);
    canvas->SetClearColor(128, 0, 128);
    canvas->Clear();
    canvas->SetScale(3, 3);
    for (int i = 0; i < 20; ++i) canvas->DrawImage(image, 17.0f * i, 11.0f * i, i % 2);
    canvas->SetColor(255, 255, 0);
    canvas->DrawRect(400, 30, 50, 20);
    canvas->DrawText(u"Kelvarn", 20, 400);
    canvas->Present();

    std::string id = FindWindow(caption);
    ASSERT_FALSE(id.empty());
    PixelImagePtr shot = ReadWindowPixels(id, 640, 480);
    ASSERT_TRUE(shot);
    EXPECT_EQ(DifferingPixels(*shot, canvas->Picture()), 0);
}

}  // namespace
}  // namespace kelvarn
