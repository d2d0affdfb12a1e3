// Coverage of window pixels and the placement of image frames on a surface.
#include "platform/canvas_geometry.h"

#include <algorithm>
#include <cmath>

namespace kelvarn {

// Converts fractional window positions into whole pixel ranges, and pixels back into texels.
// PlaceFrame checks a frame's cell, offsets it by the scaled handle and takes its spans from
// CoveredPixels, or straight from integers at scale 1. Spans are half-open around pixel centres:
// 0.5 to 2.5 gives pixels 0 and 1, so adjoining shapes neither overlap nor leave gaps.
PixelSpan CoveredPixels(double from, double to, int limit) {
    if (std::isnan(from) || std::isnan(to)) return {};
    // Pixel p is covered when from <= p + 0.5 < to.
    double first = std::max(std::ceil(from - 0.5), 0.0);
    double end = std::min(std::ceil(to - 0.5), static_cast<double>(limit));
    if (!(first < end)) return {};
    return {static_cast<int>(first), static_cast<int>(end)};
}

int NearestTexel(int p, double start, double scale, int size) {
    const double t = std::floor((p + 0.5 - start) / scale);
    // Clamped while still a double, so the cast stays in range. With start 10 and scale 2, pixel
    // 13 gives 3.5 / 2 = 1.75, texel 1.
    return t < 0 ? 0 : (t >= size ? size - 1 : static_cast<int>(t));
}

std::optional<FramePlacement> PlaceFrame(const Image* image, int frame, float x, float y, double sx,
                                         double sy, int width, int height) {
    if (!image || !image->HasFrame(frame) || !image->Pixels()) return std::nullopt;
    const PixelImage& src = *image->Pixels();
    const int cellW = image->CellWidth(), cellH = image->CellHeight();
    const Image::Frame cell = image->FrameAt(frame);
    // The sums are widened so that a large cell offset cannot overflow int and pass the test.
    if (cellW <= 0 || cellH <= 0 || cell.x < 0 || cell.y < 0 ||
        static_cast<long long>(cell.x) + cellW > src.Width() ||
        static_cast<long long>(cell.y) + cellH > src.Height())
        return std::nullopt;
    // Written as a negation so that a NaN scale is refused too.
    if (!(sx > 0) || !(sy > 0)) return std::nullopt;
    const double x0 = double(x) - image->HandleX() * sx;
    const double y0 = double(y) - image->HandleY() * sy;
    // At scale 1 on whole pixels the covered pixels are the frame's own, clipped: the same
    // spans as CoveredPixels gives, without its rounding.
    constexpr double kWhole = 1 << 30;
    // The magnitude tests come first because casting an out-of-range double to int is undefined;
    // NaN fails them as well.
    if (sx == 1.0 && sy == 1.0 && std::abs(x0) < kWhole && std::abs(y0) < kWhole &&
        x0 == static_cast<int>(x0) && y0 == static_cast<int>(y0)) {
        const int left = static_cast<int>(x0), top = static_cast<int>(y0);
        const PixelSpan xs{std::max(left, 0), std::min(left + cellW, width)};
        const PixelSpan ys{std::max(top, 0), std::min(top + cellH, height)};
        if (xs.Empty() || ys.Empty()) return std::nullopt;
        return FramePlacement{cell.x, cell.y, cellW, cellH, x0, y0, sx, sy, xs, ys, true};
    }
    const PixelSpan xs = CoveredPixels(x0, x0 + cellW * sx, width);
    const PixelSpan ys = CoveredPixels(y0, y0 + cellH * sy, height);
    if (xs.Empty() || ys.Empty()) return std::nullopt;
    const bool exact = sx == 1.0 && sy == 1.0 && x0 == std::floor(x0) && y0 == std::floor(y0);
    return FramePlacement{cell.x, cell.y, cellW, cellH, x0, y0, sx, sy, xs, ys, exact};
}

}  // namespace kelvarn
