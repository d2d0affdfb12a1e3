// The software drawing layer: coverage, nearest and bilinear sampling, alpha test and
// text, all following the sampling rule in software_canvas.h.
#include "platform/software_canvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace kelvarn {

namespace {

// The alpha byte of a pixel read as a native 32-bit word from R, G, B, A bytes.
constexpr uint32_t kAlphaMask = std::endian::native == std::endian::little ? 0xFF000000u : 0xFFu;
// The top bit of that alpha byte: set exactly when alpha >= 128.
constexpr int kAlphaTopBit = std::endian::native == std::endian::little ? 31 : 7;

uint32_t PackRgba(const uint8_t rgb[3]) {
    const uint8_t bytes[4] = {rgb[0], rgb[1], rgb[2], 255};
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

}  // namespace

SoftwareCanvas::SoftwareCanvas(int width, int height, uint32_t argb) {
    picture_ = CreatePixelImage(width, height, argb);
    if (!picture_) picture_ = std::make_shared<PixelImage>(0, 0);
}

void SoftwareCanvas::FillSpans(PixelSpan xs, PixelSpan ys, const uint8_t rgb[3]) {
    if (xs.Empty() || ys.Empty()) return;
    const uint32_t word = PackRgba(rgb);
    const size_t stride = static_cast<size_t>(picture_->Width()) * 4;
    uint8_t* base = picture_->Data();
    for (int py = ys.first; py < ys.end; ++py) {
        uint8_t* d = base + py * stride + static_cast<size_t>(xs.first) * 4;
        for (int px = xs.first; px < xs.end; ++px, d += 4) std::memcpy(d, &word, 4);
    }
}

void SoftwareCanvas::Clear() {
    const uint32_t argb =
        0xFF000000u | (uint32_t(clear_[0]) << 16) | (uint32_t(clear_[1]) << 8) | clear_[2];
    picture_->Fill(argb);
}

void SoftwareCanvas::DrawRect(float x, float y, float w, float h) {
    const double left = x, top = y;
    const double width = double(w) * scaleX_, height = double(h) * scaleY_;
    if (!(width > 0) || !(height > 0)) return;
    FillSpans(CoveredPixels(left, left + width, Width()),
              CoveredPixels(top, top + height, Height()), color_);
}

void SoftwareCanvas::DrawText(const Text& text, float x, float y) {
    ForEachTextRun(*font_, text, x, y, scaleX_, scaleY_, Width(), Height(),
                   [&](PixelSpan xs, PixelSpan ys) { FillSpans(xs, ys, color_); });
}

void SoftwareCanvas::DrawImage(const ImagePtr& image, float x, float y, int frame) {
    const std::optional<FramePlacement> place =
        PlaceFrame(image.get(), frame, x, y, scaleX_, scaleY_, Width(), Height());
    if (!place) return;
    if ((image->Flags() & IMAGE_FILTERED) && !place->exact)
        DrawBilinear(*image->Pixels(), *place);
    else
        DrawNearest(*image->Pixels(), *place);
}

namespace {

// The two texels (inside the cell) and the weight of the second for a bilinear sample
// at window pixel p, as GL_LINEAR with the coordinate clamped to the cell.
void LinearTexels(int p, double start, double scale, int size, int& a, int& b, float& weight) {
    double u = (p + 0.5 - start) / scale;
    u = std::clamp(u, 0.5, size - 0.5) - 0.5;
    const double i = std::floor(u);
    a = static_cast<int>(i);
    b = std::min(a + 1, size - 1);
    weight = static_cast<float>(u - i);
}

}  // namespace

// Writes a texel where its alpha is at least 128, opaque; without a branch, so that
// scattered transparent pixels cost no mispredictions.
inline void AlphaTested(const uint8_t* texel, uint8_t* d) {
    uint32_t source, target;
    std::memcpy(&source, texel, 4);
    std::memcpy(&target, d, 4);
    const uint32_t keep = 0u - ((source >> kAlphaTopBit) & 1u);
    const uint32_t word = ((source | kAlphaMask) & keep) | (target & ~keep);
    std::memcpy(d, &word, 4);
}

// N consecutive texels; the fixed count lets the compiler use vector instructions.
template <int N>
inline void AlphaTestedRun(const uint8_t* __restrict texels, uint8_t* __restrict d) {
    for (int i = 0; i < N; ++i) AlphaTested(texels + i * 4, d + i * 4);
}

// A row of count consecutive texels from a picture other than the target.
void AlphaTestedRow(const uint8_t* texels, uint8_t* d, int count) {
    int i = 0;
    for (; i + 16 <= count; i += 16) AlphaTestedRun<16>(texels + i * 4, d + i * 4);
    for (; i + 4 <= count; i += 4) AlphaTestedRun<4>(texels + i * 4, d + i * 4);
    for (; i < count; ++i) AlphaTested(texels + i * 4, d + i * 4);
}

void SoftwareCanvas::DrawNearest(const PixelImage& src, const FramePlacement& place) {
    const auto [cellX, cellY, cellW, cellH, x0, y0, sx, sy, xs, ys, exact] = place;
    const int columns = xs.end - xs.first;
    colA_.resize(static_cast<size_t>(columns));
    for (int i = 0; i < columns; ++i)
        colA_[static_cast<size_t>(i)] = (cellX + NearestTexel(xs.first + i, x0, sx, cellW)) * 4;
    // At scale 1 on whole pixels the texels of a row are consecutive, and window rows
    // map to texel rows by an offset. (A picture drawn into itself takes the general
    // path, which reads and writes one pixel at a time.)
    const bool consecutive = sx == 1.0 && x0 == std::floor(x0) && &src != picture_.get();
    const bool rowOffset = sy == 1.0 && y0 == std::floor(y0);

    const size_t srcStride = static_cast<size_t>(src.Width()) * 4;
    const size_t dstStride = static_cast<size_t>(picture_->Width()) * 4;
    const uint8_t* srcBase = src.Data();
    uint8_t* dstBase = picture_->Data();
    const int* cols = colA_.data();
    for (int py = ys.first; py < ys.end; ++py) {
        const int row =
            cellY + (rowOffset ? py - static_cast<int>(y0) : NearestTexel(py, y0, sy, cellH));
        uint8_t* d = dstBase + py * dstStride + static_cast<size_t>(xs.first) * 4;
        const uint8_t* s = srcBase + row * srcStride;
        if (consecutive) {
            AlphaTestedRow(s + cols[0], d, columns);
        } else {
            for (int i = 0; i < columns; ++i) AlphaTested(s + cols[i], d + i * 4);
        }
    }
}

void SoftwareCanvas::DrawBilinear(const PixelImage& src, const FramePlacement& place) {
    const auto [cellX, cellY, cellW, cellH, x0, y0, sx, sy, xs, ys, exact] = place;
    const int columns = xs.end - xs.first;
    colA_.resize(static_cast<size_t>(columns));
    colB_.resize(static_cast<size_t>(columns));
    colW_.resize(static_cast<size_t>(columns));
    for (size_t i = 0; i < static_cast<size_t>(columns); ++i) {
        int a, b;
        LinearTexels(xs.first + static_cast<int>(i), x0, sx, cellW, a, b, colW_[i]);
        colA_[i] = (cellX + a) * 4;
        colB_[i] = (cellX + b) * 4;
    }
    const size_t srcStride = static_cast<size_t>(src.Width()) * 4;
    const size_t dstStride = static_cast<size_t>(picture_->Width()) * 4;
    for (int py = ys.first; py < ys.end; ++py) {
        int a, b;
        float wy;
        LinearTexels(py, y0, sy, cellH, a, b, wy);
        const uint8_t* top = src.Data() + (cellY + a) * srcStride;
        const uint8_t* bottom = src.Data() + (cellY + b) * srcStride;
        uint8_t* d = picture_->Data() + py * dstStride + static_cast<size_t>(xs.first) * 4;
        for (size_t i = 0; i < static_cast<size_t>(columns); ++i, d += 4) {
            const float wx = colW_[i];
            const uint8_t* p00 = top + colA_[i];
            const uint8_t* p01 = top + colB_[i];
            const uint8_t* p10 = bottom + colA_[i];
            const uint8_t* p11 = bottom + colB_[i];
            float mixed[4];
            for (int k = 0; k < 4; ++k) {
                const float upper = p00[k] + (p01[k] - p00[k]) * wx;
                const float lower = p10[k] + (p11[k] - p10[k]) * wx;
                mixed[k] = upper + (lower - upper) * wy;
            }
            if (mixed[3] < 127.5f) continue;
            for (int k = 0; k < 3; ++k)
                d[k] = static_cast<uint8_t>(std::min(mixed[k] + 0.5f, 255.0f));
            d[3] = 255;
        }
    }
}

void SoftwareCanvas::Present() {
    ++presented_;
    if (presentHook_) presentHook_(*picture_);
}

}  // namespace kelvarn
