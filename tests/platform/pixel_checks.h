// Comparison of two pictures pixel by pixel, for the tests of everything that decodes or
// writes pictures.
#pragma once

#include <gtest/gtest.h>

#include "platform/pixel_image.h"

namespace kelvarn {

// The same size and every pixel equal; stops at the first pixel that differs and names it.
inline void ExpectSamePixels(const PixelImage& got, const PixelImage& want) {
    ASSERT_EQ(got.Width(), want.Width());
    ASSERT_EQ(got.Height(), want.Height());
    for (int y = 0; y < want.Height(); ++y)
        for (int x = 0; x < want.Width(); ++x)
            ASSERT_EQ(got.ReadPixel(x, y), want.ReadPixel(x, y)) << x << "," << y;
}

// The same for pictures that may be absent: both must be there.
inline void ExpectSamePixels(const PixelImagePtr& got, const PixelImagePtr& want) {
    ASSERT_TRUE(got);
    ASSERT_TRUE(want);
    ExpectSamePixels(*got, *want);
}

}  // namespace kelvarn
