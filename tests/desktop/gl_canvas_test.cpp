// The OpenGL canvas in a real window under X (Mesa llvmpipe): its picture against the
// software canvas for the same calls, no bleeding between filtered frames, textures
// dropped with their images, the presented window contents and the pacing.
#include "platform/gl/gl_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <tuple>

#include "platform/desktop/sdl_window_system.h"
#include "platform/software_canvas.h"
#include "tests/desktop/desktop_support.h"
#include "tests/platform/recorded_pacer_time.h"

namespace kelvarn {
namespace {

using namespace desktop_test;

// A reproducible texel colour, different from its neighbours in every channel.
uint32_t Noise(int x, int y, int salt) {
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                 static_cast<uint32_t>(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h & 0x00FFFFFFu;
}

// 4 x 3 tiles of 16 x 16: noisy colours; tile 1 with holes (alpha 0), tile 2 with
// alpha 127 and 128 side by side, the others opaque.
PixelImagePtr TilePixels() {
    PixelImagePtr pixels = CreatePixelImage(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            int tile = (y / 16) * 4 + x / 16;
            uint32_t alpha = 255;
            if (tile == 1 && (x + y) % 3 == 0) alpha = 0;
            if (tile == 2) alpha = (x + y / 4) % 2 ? 128 : 127;
            pixels->WritePixel(x, y, (alpha << 24) | Noise(x, y, 1));
        }
    return pixels;
}

// A 13 x 9 sprite with transparent corners.
PixelImagePtr SpritePixels() {
    PixelImagePtr pixels = CreatePixelImage(13, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) {
            bool corner = std::min(x, 12 - x) + std::min(y, 8 - y) < 3;
            pixels->WritePixel(x, y, (corner ? 0u : 0xFF000000u) | Noise(x, y, 2));
        }
    return pixels;
}

struct Scene {
    ImagePtr tiles, sprite;
};

Scene MakeScene(uint32_t flags) {
    Scene scene{CreateImage(TilePixels(), 16, 16, 0, 12, flags),
                CreateImage(SpritePixels(), 13, 9, 0, 1, flags)};
    scene.sprite->SetHandle(6, 8);
    return scene;
}

// What the viewer draws at zoom z on a 640 x 480 window, in virtual pixels scaled by
// the window's factors: tiles on the grid, sprites by their handle, a rectangle, text;
// plus calls that must draw nothing.
void DrawScene(Canvas& canvas, const Scene& scene, int zoom) {
    const float sx = static_cast<float>(640.0 / (640 / zoom));
    const float sy = static_cast<float>(480.0 / (480 / zoom));
    canvas.SetScale(sx, sy);
    canvas.SetClearColor(128, 0, 128);
    canvas.Clear();
    for (int row = 0; row * 16 < 480 / zoom + 16; ++row)
        for (int col = 0; col * 16 < 640 / zoom + 16; ++col)
            if ((row + col) % 5 != 4)
                canvas.DrawImage(scene.tiles, col * 16 * sx, row * 16 * sy, (row * 7 + col) % 12);
    for (int i = 0; i < 9; ++i)
        canvas.DrawImage(scene.sprite, (17 + i * 37 % 150) * sx, (23 + i * 29 % 110) * sy, 0);
    // A tile drawn after the sprites covers part of the first one.
    canvas.DrawImage(scene.tiles, 20 * sx, 10 * sy, 3);
    canvas.DrawImage(scene.tiles, 30 * sx, 30 * sy, 12);
    canvas.DrawImage(scene.tiles, 30 * sx, 30 * sy, -1);
    canvas.DrawImage(nullptr, 30 * sx, 30 * sy, 0);
    canvas.SetColor(255, 255, 0);
    canvas.DrawRect(5 * sx, 70 * sy, 21, 3);
    canvas.DrawRect(40 * sx, 70 * sy, -5, 3);
    canvas.DrawText(T("Kelvarn 0123 \xC4\xD6 {x} - ~"), 7 * sx, 52 * sy);
    canvas.SetColor(10, 200, 255);
    canvas.DrawText(T("WARNING: gap"), 3 * sx, 90 * sy);
}

struct Difference {
    int pixels = 0;   // pixels with a channel apart by more than the tolerance
    int largest = 0;  // largest channel difference anywhere
    std::string first;
};

Difference Compare(const PixelImage& a, const PixelImage& b, int tolerance) {
    Difference d;
    std::ostringstream where;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            uint32_t p = a.ReadPixel(x, y), q = b.ReadPixel(x, y);
            int worst = 0;
            for (int shift : {0, 8, 16, 24})
                worst =
                    std::max(worst, std::abs(int((p >> shift) & 255) - int((q >> shift) & 255)));
            d.largest = std::max(d.largest, worst);
            if (worst > tolerance && ++d.pixels <= 5)
                where << " (" << x << "," << y << ") gl " << std::hex << p << " sw " << q
                      << std::dec;
        }
    d.first = where.str();
    return d;
}

class GlCanvasTest : public ::testing::Test {
protected:
    void SetUp() override { Open(true); }
    // Opens the 640 x 480 window of the test, unpaced, its quads ordered by depth or
    // drawn in call order.
    void Open(bool depthOrder) {
        KELVARN_REQUIRE_DISPLAY();
        canvas.reset();
        WindowRequest request;
        request.title = T(caption);
        std::unique_ptr<SdlWindow> window = SdlWindow::Open(request);
        ASSERT_TRUE(window);
        canvas = std::make_shared<GlCanvas>(std::move(window), 0, depthOrder);
        ASSERT_EQ(canvas->Width(), 640);
        ASSERT_EQ(canvas->Height(), 480);
    }
    std::string caption = UniqueCaption("Kelvarn GL canvas test");
    std::shared_ptr<GlCanvas> canvas;
};

struct PictureCase {
    int zoom;
    bool filtered;
    int tolerance;  // largest channel difference taken as equal
    int allowed;    // pixels allowed beyond it
};
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << "zoom " << c.zoom << (c.filtered ? " filtered" : " hard-edged");
}

class GlCanvasPicture : public GlCanvasTest,
                        public ::testing::WithParamInterface<std::tuple<PictureCase, bool>> {};

// Unfiltered pictures are equal at every zoom; at zoom 3 (640 / 213 across) a pixel
// centre could fall on a texel edge, where the float vertices of OpenGL and the double
// positions of the software canvas may round apart, so a few pixels may differ. Filtered
// pictures are equal at zoom 1, where every sample hits a texel centre, and otherwise
// within 1 per channel (GL's 8-bit filter weights), but for a few pixels where the mixed
// alpha lies right at one half and the alpha test decides differently.
// Both ways of ordering the quads give the same picture; Xvfb's Mesa has the depth
// buffer that the first needs.
TEST_P(GlCanvasPicture, EqualsTheSoftwareCanvas) {
    const auto& [c, depthOrder] = GetParam();
    if (!depthOrder) Open(false);
    ASSERT_TRUE(canvas);
    ASSERT_EQ(canvas->DepthOrdered(), depthOrder);
    Scene scene = MakeScene(c.filtered ? uint32_t{IMAGE_FILTERED} : 0u);
    SoftwareCanvas reference(640, 480);
    DrawScene(reference, scene, c.zoom);
    DrawScene(*canvas, scene, c.zoom);
    PixelImagePtr picture = canvas->ReadPixels();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), 640);
    ASSERT_EQ(picture->Height(), 480);
    Difference d = Compare(*picture, reference.Picture(), c.tolerance);
    EXPECT_LE(d.pixels, c.allowed) << "largest difference " << d.largest << ":" << d.first;
}

INSTANTIATE_TEST_SUITE_P(
    Zooms, GlCanvasPicture,
    ::testing::Combine(::testing::Values(PictureCase{1, false, 0, 0}, PictureCase{2, false, 0, 0},
                                         PictureCase{3, false, 0, 16}, PictureCase{4, false, 0, 0},
                                         PictureCase{1, true, 0, 0}, PictureCase{2, true, 1, 0},
                                         PictureCase{3, true, 1, 64}, PictureCase{4, true, 1, 16}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<PictureCase, bool>>& info) {
        const PictureCase& c = std::get<0>(info.param);
        return "Zoom" + std::to_string(c.zoom) + (c.filtered ? "Filtered" : "Unfiltered") +
               (std::get<1>(info.param) ? "DepthOrder" : "CallOrder");
    });

// Four one-coloured frames side by side: a filtered frame drawn enlarged at a fraction
// of a pixel shows its own colour only, up to every edge.
TEST_F(GlCanvasTest, FilteredFramesDoNotBleed) {
    const uint32_t colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    PixelImagePtr pixels = CreatePixelImage(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) pixels->WritePixel(x, y, colours[(y / 8) * 2 + x / 8]);
    ImagePtr image = CreateImage(pixels, 8, 8, 0, 4, IMAGE_FILTERED);
    for (int frame = 0; frame < 4; ++frame) {
        canvas->SetScale(3.7f, 2.6f);
        canvas->SetClearColor(0, 0, 0);
        canvas->Clear();
        canvas->DrawImage(image, 10.3f, 12.6f, frame);
        PixelImagePtr picture = canvas->ReadPixels();
        int drawn = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                uint32_t p = picture->ReadPixel(x, y);
                if (p == 0xFF000000) continue;
                ++drawn;
                ASSERT_EQ(p, colours[frame]) << "frame " << frame << " at " << x << "," << y;
            }
        // 8 texels at 3.7 and 2.6 from 10.3 and 12.6: columns 10-39, rows 13-32.
        EXPECT_EQ(drawn, 30 * 20) << "frame " << frame;
    }
}

// A font of 5 x 7 glyphs for 'A' and, beyond the atlas's codes 0-255, U+263A, which is
// drawn pixel by pixel.
class TwoGlyphFont : public Font {
public:
    int Height() const override { return 7; }
    int CharWidth(char16_t code) const override { return code == u'A' || code == 0x263A ? 5 : 0; }
    bool GlyphPixel(char16_t code, int x, int y) const override {
        if (CharWidth(code) == 0 || x < 0 || x >= 5 || y < 0 || y >= 7) return false;
        return code == u'A' ? (y == 0 || x == 0 || x == 4 || y == 3) : (x + y) % 2 == 0;
    }
};

TEST_F(GlCanvasTest, DrawsTextInAnyFontLikeTheSoftwareCanvas) {
    SoftwareCanvas reference(640, 480);
    for (Canvas* target : {static_cast<Canvas*>(canvas.get()), static_cast<Canvas*>(&reference)}) {
        target->Clear();
        target->SetScale(2.5f, 3.0f);
        target->SetFont(std::make_shared<TwoGlyphFont>());
        target->SetColor(200, 100, 50);
        target->DrawText(u"A\u263A?A", 10.0f, 20.0f);
        target->SetFont(nullptr);
        target->DrawText(T("ok"), 10.0f, 60.0f);
    }
    PixelImagePtr picture = canvas->ReadPixels();
    Difference d = Compare(*picture, reference.Picture(), 0);
    EXPECT_EQ(d.pixels, 0) << d.first;
    EXPECT_EQ(picture->ReadPixel(11, 21), 0xFFC86432u);
}

// More quads than one clear of the depth buffer orders: the last one drawn still wins.
TEST_F(GlCanvasTest, LaterQuadsWinBeyondOneDepthClear) {
    ASSERT_TRUE(canvas->DepthOrdered());
    canvas->Clear();
    for (int i = 0; i < 70000; ++i) {
        canvas->SetColor(i & 255, (i >> 8) & 255, 7);
        canvas->DrawRect(static_cast<float>(i % 3), 0, 2, 1);
    }
    PixelImagePtr picture = canvas->ReadPixels();
    // The last rectangles: 69999 at x 0-1 over 69998 at x 2-3.
    EXPECT_EQ(picture->ReadPixel(0, 0),
              0xFF000000u | (69999 & 255) << 16 | ((69999 >> 8) & 255) << 8 | 7);
    EXPECT_EQ(picture->ReadPixel(1, 0), picture->ReadPixel(0, 0));
    EXPECT_EQ(picture->ReadPixel(2, 0),
              0xFF000000u | (69998 & 255) << 16 | ((69998 >> 8) & 255) << 8 | 7);
}

TEST_F(GlCanvasTest, DropsTheTexturesOfImagesThatAreGone) {
    Scene kept = MakeScene(0);
    {
        Scene level = MakeScene(0);
        canvas->Clear();
        canvas->DrawImage(kept.tiles, 0, 0, 0);
        canvas->DrawImage(level.tiles, 0, 0, 3);
        canvas->DrawImage(level.sprite, 40, 40, 0);
        canvas->DrawImage(level.sprite, 80, 40, 0);
        canvas->Present();
        EXPECT_EQ(canvas->ImageTextureCount(), 3u);
    }
    canvas->Clear();
    canvas->DrawImage(kept.tiles, 0, 0, 1);
    canvas->Present();
    EXPECT_EQ(canvas->ImageTextureCount(), 1u);
    // The kept image still draws from its texture.
    canvas->DrawImage(kept.tiles, 0, 0, 0);
    EXPECT_EQ(canvas->ReadPixels()->ReadPixel(5, 7), TilePixels()->ReadPixel(5, 7) | 0xFF000000);
}

// Present puts the drawn picture on the window: the X server's copy of the window (read
// with ImageMagick's import) equals the picture read back before.
TEST_F(GlCanvasTest, PresentShowsThePicture) {
    Scene scene = MakeScene(0);
    DrawScene(*canvas, scene, 2);
    PixelImagePtr drawn = canvas->ReadPixels();
    canvas->Present();
    std::string id = FindWindow(caption);
    ASSERT_FALSE(id.empty());
    PixelImagePtr shot = ReadWindowPixels(id, 640, 480);
    ASSERT_TRUE(shot);
    const int differing = DifferingPixels(*shot, *drawn);
    EXPECT_EQ(differing, 0);
}

// Without vsync (there is none under Xvfb) the software timer alone holds the rate. On
// the steady clock eleven presents, each followed by the wait for the frame, at 50 Hz
// span at least nine periods (a lower bound, which a busy machine only lengthens). On a
// recorded time the waits end on the ticks, 20 ms apart; unpaced, the presents never
// wait on the pacer. How fast the presents go is measured by bench_canvas_gl.
TEST_F(GlCanvasTest, PresentIsPacedToTheRefreshRate) {
    WindowRequest request;
    request.width = 64;
    request.height = 48;
    request.hertz = 50;
    request.title = T(UniqueCaption("Kelvarn pacing test"));
    SdlWindowSystem system(kOpenGlPresentation);
    auto paced = std::dynamic_pointer_cast<GlCanvas>(system.OpenWindow(request));
    ASSERT_TRUE(paced);
    auto presents = [&paced] {
        for (int i = 0; i < 11; ++i) {
            paced->Clear();
            paced->Present();
            paced->WaitForFrame();
        }
    };
    const auto start = std::chrono::steady_clock::now();
    presents();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(180));

    auto time = std::make_shared<RecordedPacerTime>();
    paced->SetPacerTime(time);
    presents();
    EXPECT_EQ(time->wakes, PacerTicks(50, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    paced->SetPacing(false);
    const int reads = time->reads;
    presents();
    EXPECT_EQ(time->wakes.size(), 11u) << "an unpaced present slept";
    EXPECT_EQ(time->reads, reads) << "an unpaced present read the pacer's time";
}

}  // namespace
}  // namespace kelvarn
