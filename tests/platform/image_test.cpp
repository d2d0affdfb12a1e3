// Pixel images (pixel values, paste, fill) and drawable images cut into frames.
#include "platform/image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pixel_image.h"

namespace kelvarn {
namespace {

TEST(PixelImage, PixelValuesAreStoredAsRgbaBytes) {
    auto image = CreatePixelImage(3, 2);
    image->WritePixel(2, 1, 0x80112233);
    // Rows are packed without padding: pixel (2, 1) of a picture 3 wide starts at byte (1 * 3 + 2)
    // * 4 = 20. The value is 0xAARRGGBB, while the bytes lie in the order R, G, B, A.
    const uint8_t* p = image->Data() + (1 * 3 + 2) * 4;
    EXPECT_EQ(p[0], 0x11);
    EXPECT_EQ(p[1], 0x22);
    EXPECT_EQ(p[2], 0x33);
    EXPECT_EQ(p[3], 0x80);
    EXPECT_EQ(image->ReadPixel(2, 1), 0x80112233u);
    // Outside the picture: reads give 0, writes are ignored.
    image->WritePixel(3, 0, 0xFFFFFFFF);
    image->WritePixel(-1, 1, 0xFFFFFFFF);
    EXPECT_EQ(image->ReadPixel(3, 0), 0u);
    EXPECT_EQ(image->ReadPixel(0, -1), 0u);
    // Without a bounds check on x, the write at (3, 0) would have landed here, because flat index
    // 3 is the first pixel of row 1. The 0 also shows that a new picture starts out cleared.
    EXPECT_EQ(image->ReadPixel(0, 1), 0u);
}

TEST(PixelImage, SizesOutsideTheLimitsGiveNull) {
    EXPECT_EQ(CreatePixelImage(0, 5), nullptr);
    EXPECT_EQ(CreatePixelImage(5, -1), nullptr);
    EXPECT_EQ(CreatePixelImage(kMaxPixelImageSide + 1, 1), nullptr);
    EXPECT_NE(CreatePixelImage(kMaxPixelImageSide, 1), nullptr);
    // Both sides within the limit, but more pixels than kMaxPixelImagePixels.
    EXPECT_EQ(CreatePixelImage(kMaxPixelImageSide, kMaxPixelImageSide), nullptr);
    // The division gives the greatest height allowed at full width, so one more row must fail on
    // the pixel count although both sides are within the limit.
    EXPECT_TRUE(FitsPixelImage(kMaxPixelImageSide, kMaxPixelImagePixels / kMaxPixelImageSide));
    EXPECT_FALSE(FitsPixelImage(kMaxPixelImageSide, kMaxPixelImagePixels / kMaxPixelImageSide + 1));
}

TEST(PixelImage, FillAndClippedPaste) {
    auto target = CreatePixelImage(4, 3);
    target->Fill(0xFF0000FF);
    auto source = CreatePixelImage(3, 2);
    source->Fill(0x00ABCDEF);  // every byte is copied, alpha 0 included
    // x and y say where the source's top left corner goes and may lie outside the target. At (-2,
    // -1) only the source's pixel (2, 1) is left, landing on (0, 0). At x = 4 the source starts
    // just past the right edge, and at x = -3 it ends just before the left one, so nothing
    // changes.
    const struct {
        int x, y;
        std::vector<std::string> expected;  // 's' from the source, 't' the target's own
    } cases[] = {
        {0, 0, {"ssst", "ssst", "tttt"}},   {2, 2, {"tttt", "tttt", "ttss"}},
        {-2, -1, {"sttt", "tttt", "tttt"}}, {4, 0, {"tttt", "tttt", "tttt"}},
        {-3, 0, {"tttt", "tttt", "tttt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        // Filled again for each case, or pixels pasted by the case before would still show.
        target->Fill(0xFF0000FF);
        target->Paste(*source, c.x, c.y);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(target->ReadPixel(x, y),
                          c.expected[size_t(y)][size_t(x)] == 's' ? 0x00ABCDEFu : 0xFF0000FFu)
                    << x << "," << y;
    }
}

TEST(Image, FramesAreCellsRowByRowFromTheFirstCell) {
    // 3 cells of 2 x 2 per row, 2 rows: 6 cells; starting at cell 2, 4 frames.
    auto image = CreateImage(CreatePixelImage(7, 5), 2, 2, 2, 4, 0);
    ASSERT_NE(image, nullptr);
    // Cell 2 is the last of the top row, at x = 2 * 2 = 4; cell 3 wraps to (0, 2). The seventh
    // column and fifth row of the picture are too small for a cell and are left over.
    const int expected[][2] = {{4, 0}, {0, 2}, {2, 2}, {4, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(image->FrameAt(i).x, expected[i][0]);
        EXPECT_EQ(image->FrameAt(i).y, expected[i][1]);
    }
    // Frames are numbered from the first cell of the cut, so four frames are 0 to 3 even though
    // they are cells 2 to 5.
    EXPECT_TRUE(image->HasFrame(3));
    EXPECT_FALSE(image->HasFrame(4));
    EXPECT_FALSE(image->HasFrame(-1));
}

TEST(Image, RefusesCutsThatDoNotFit) {
    const auto pixels = CreatePixelImage(7, 5);  // room for 6 cells of 2 x 2
    // Each case breaks one rule. With 6 cells in the picture, 7 frames are too many, and so are 4
    // frames from cell 3, since 3 + 4 = 7. A cell 8 wide does not fit even once into 7 pixels.
    const struct {
        const char* name;
        PixelImagePtr pixels;
        int cellW, cellH, first, count;
    } cases[] = {
        {"absent pixels", nullptr, 2, 2, 0, 1},
        {"zero cell width", pixels, 0, 2, 0, 1},
        {"negative cell height", pixels, 2, -2, 0, 1},
        {"negative first cell", pixels, 2, 2, -1, 1},
        {"no frames", pixels, 2, 2, 0, 0},
        {"one frame too many", pixels, 2, 2, 0, 7},
        {"first cell pushes past the end", pixels, 2, 2, 3, 4},
        {"cell larger than the picture", pixels, 8, 1, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CreateImage(c.pixels, c.cellW, c.cellH, c.first, c.count, 0), nullptr) << c.name;
    // The counterpart to the refusals: all six cells from cell 0 are exactly what fits.
    EXPECT_NE(CreateImage(pixels, 2, 2, 0, 6, 0), nullptr);
}

TEST(Image, FlagsAndIds) {
    auto a = CreateImage(CreatePixelImage(1, 1), 1, 1, 0, 1, IMAGE_FILTERED);
    auto b = CreateImage(CreatePixelImage(1, 1), 1, 1, 0, 1, 0);
    EXPECT_NE(a->Id(), b->Id());
    EXPECT_EQ(a->Flags(), uint32_t(IMAGE_FILTERED));
    EXPECT_EQ(b->Flags(), 0u);
    EXPECT_EQ(LoadImageFile(T("/nonexistent/hexdigits.png"), 8, 8, 0, 16, 0), nullptr);
}

}  // namespace
}  // namespace kelvarn
