// SoftwareCanvas: the drawing layer drawn into a pixel image, for tests, the tool and
// the headless window. Its sampling rule is the one the OpenGL backend follows, so
// both give the same picture.
//
// Sampling rule. A drawn rectangle [X0, X1) x [Y0, Y1) covers the window pixel
// (px, py) when the pixel's centre (px + 0.5, py + 0.5) lies inside it. An image frame
// drawn at (x, y) with scale (sx, sy) spans X0 = x - HandleX * sx, X1 = X0 + CellWidth *
// sx (likewise vertically); an unfiltered image shows texel floor((px + 0.5 - X0) / sx)
// of the frame, a filtered one the bilinear mix of the four texels around
// u = (px + 0.5 - X0) / sx - 0.5 (texel centres at +0.5, as GL_LINEAR), with u clamped
// to the frame's own cell so that no neighbouring frame bleeds in. A sampled pixel is
// drawn where its alpha is at least one half (128 of 255) and written opaque with its
// RGB; others leave the picture as it is. Text pixel (gx, gy) of a glyph whose advance
// starts at pen (in font pixels) spans [x + (pen + gx) * sx, x + (pen + gx + 1) * sx)
// x [y + gy * sy, y + (gy + 1) * sy). Positions are computed in double precision from
// the float arguments.
#pragma once

#include <functional>
#include <vector>

#include "platform/canvas.h"
#include "platform/canvas_geometry.h"
#include "platform/pixel_image.h"

namespace kelvarn {

class SoftwareCanvas : public Canvas {
public:
    // A width x height picture, opaque black at first (or 0xAARRGGBB argb: the picture
    // is written once). A size of 0 or less, or above kMaxPixelImageSide, gives a 0 x 0
    // picture on which nothing is drawn.
    SoftwareCanvas(int width, int height, uint32_t argb = 0xFF000000u);

    int Width() const override { return picture_->Width(); }
    int Height() const override { return picture_->Height(); }

    // Fills the picture with the clear colour at alpha 255.
    void Clear() override;
    // Absent images, frames outside the image (or outside its pixel image) and scales
    // of 0 or less draw nothing.
    void DrawImage(const ImagePtr& image, float x, float y, int frame) override;
    // Nothing for a width or height (after scaling) of 0 or less.
    void DrawRect(float x, float y, float w, float h) override;
    void DrawText(const Text& text, float x, float y) override;
    // Counts the frame and hands the picture to the present hook; no pacing.
    void Present() override;

    // The picture drawn so far (owned by the canvas; the pointer stays valid and keeps
    // showing the current picture).
    const PixelImage& Picture() const { return *picture_; }
    const PixelImagePtr& PicturePtr() const { return picture_; }
    // Number of Present calls so far.
    int PresentedFrames() const { return presented_; }
    // Called with the picture on every Present (e.g. to keep a copy); empty by default.
    void SetPresentHook(std::function<void(const PixelImage&)> hook) {
        presentHook_ = std::move(hook);
    }
    // The caption last asked for; the canvas alone has no window to show it.
    void SetTitle(const Text& title) override { title_ = title; }
    const Text& Title() const { return title_; }

private:
    void FillSpans(PixelSpan xs, PixelSpan ys, const uint8_t rgb[3]);
    void DrawNearest(const PixelImage& src, const FramePlacement& place);
    void DrawBilinear(const PixelImage& src, const FramePlacement& place);

    PixelImagePtr picture_;
    int presented_ = 0;
    std::function<void(const PixelImage&)> presentHook_;
    // Scratch tables of one draw: source column and row per covered window pixel, and
    // for filtered draws the second texel and its weight.
    std::vector<int> colA_, colB_, rowA_, rowB_;
    std::vector<float> colW_, rowW_;
    Text title_;
};
using SoftwareCanvasPtr = std::shared_ptr<SoftwareCanvas>;

}  // namespace kelvarn
