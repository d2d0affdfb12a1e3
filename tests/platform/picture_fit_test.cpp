// The picture's whole-multiple fit in a window of any size, and window pixels mapped back.
#include "platform/picture_fit.h"

#include <gtest/gtest.h>

namespace kelvarn {
namespace {

// scale is the number of window pixels per picture pixel along each axis; x and y are the window
// position of the picture's top left corner, negative when the window is smaller than the picture.
struct FitCase {
    const char* name;
    int windowWidth, windowHeight;
    int scale, x, y;
};

class PictureFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(PictureFitTest, LargestWholeMultipleCentred) {
    const FitCase& c = GetParam();
    // For 1920 x 1080 the width allows 3 and the height 2, so the scale is 2 and the margins are
    // (1920 - 1280) / 2 = 320 and (1080 - 960) / 2 = 60. A 320 x 240 window still gets scale 1,
    // with x = (320 - 640) / 2 = -160.
    const PictureFit fit = FitPicture(c.windowWidth, c.windowHeight, 640, 480);
    EXPECT_EQ(fit.scale, c.scale);
    EXPECT_EQ(fit.x, c.x);
    EXPECT_EQ(fit.y, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PictureFitTest,
    ::testing::Values(FitCase{"Exact", 640, 480, 1, 0, 0}, FitCase{"Double", 1280, 960, 2, 0, 0},
                      FitCase{"WideMarginsLeftAndRight", 1920, 1080, 2, 320, 60},
                      FitCase{"JustBelowDouble", 1279, 960, 1, 319, 240},
                      FitCase{"OddMarginKeepsItsExtraPixelRight", 641, 480, 1, 0, 0},
                      FitCase{"Triple", 2000, 1500, 3, 40, 30},
                      FitCase{"SmallerShowsTheCentre", 320, 240, 1, -160, -120}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(PictureFit, WindowPixelsMapBackThroughTheScale) {
    const PictureFit fit = FitPicture(1920, 1080, 640, 480);  // scale 2 at (320, 60)
    int px = -1, py = -1;
    ASSERT_TRUE(WindowToPicture(fit, 640, 480, 320, 60, px, py));
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 0);
    // The second window pixel of a doubled pixel: (521 - 320) / 2 rounds down to 100, so both
    // halves map to the same picture pixel.
    ASSERT_TRUE(WindowToPicture(fit, 640, 480, 321 + 2 * 100, 61 + 2 * 50, px, py));
    EXPECT_EQ(px, 100);
    EXPECT_EQ(py, 50);
    ASSERT_TRUE(WindowToPicture(fit, 640, 480, 320 + 1279, 60 + 959, px, py));
    EXPECT_EQ(px, 639);
    EXPECT_EQ(py, 479);
    // The margins.
    EXPECT_FALSE(WindowToPicture(fit, 640, 480, 319, 100, px, py));
    EXPECT_FALSE(WindowToPicture(fit, 640, 480, 320 + 1280, 100, px, py));
    EXPECT_FALSE(WindowToPicture(fit, 640, 480, 400, 59, px, py));
    // A miss must leave px and py alone; they still hold the result of the last hit.
    EXPECT_EQ(px, 639);  // unchanged
}

}  // namespace
}  // namespace kelvarn
