// The viewer's digit image: 16 cells of 8 x 8 pixels, cut as the viewer cuts them.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/image.h"

namespace kelvarn {
namespace {

TEST(HexDigitsAsset, HoldsSixteenDistinctDigitCells) {
    for (const char* dir : {KELVARN_SOURCE_DIR "/assets", KELVARN_BUILD_DIR}) {
        SCOPED_TRACE(dir);
        ImagePtr digits = LoadImageFile(T(dir) + u"/hexdigits.png", 8, 8, 0, 16, 0);
        ASSERT_NE(digits, nullptr);
        std::set<std::vector<uint32_t>> cells;
        for (int d = 0; d < 16; ++d) {
            const Image::Frame cell = digits->FrameAt(d);
            std::vector<uint32_t> pixels;
            int opaque = 0, transparent = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    const uint32_t p = digits->Pixels()->ReadPixel(cell.x + x, cell.y + y);
                    pixels.push_back(p);
                    (p >> 24 >= 128 ? opaque : transparent) += 1;
                }
            // A digit needs ink and a background that lets the tile show through.
            EXPECT_GT(opaque, 8) << d;
            EXPECT_GT(transparent, 8) << d;
            cells.insert(pixels);
        }
        EXPECT_EQ(cells.size(), 16u);
    }
}

}  // namespace
}  // namespace kelvarn
