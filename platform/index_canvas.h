// IndexCanvas: the drawing layer drawn into an IndexPicture, for pictures whose images all
// draw from few colours (the game's images: 16). It covers and samples exactly as the
// SoftwareCanvas (canvas_geometry.h, the sampling rule in software_canvas.h), at one byte
// a pixel instead of four, so a picture it completes equals the SoftwareCanvas's pixel
// for pixel.
//
// What it cannot draw it leaves out and reports as Failed(): more than 255 different
// colours in the images, rectangles and text drawn so far, and filtered images drawn
// where they would be blended. The caller then draws on a SoftwareCanvas instead.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/canvas.h"
#include "platform/canvas_geometry.h"
#include "platform/index_picture.h"

namespace kelvarn {

class IndexCanvas : public Canvas {
public:
    // A width x height picture in the colour argb (alpha ignored; palette entry 0). A size
    // of 0 or less, or above kMaxPixelImageSide, gives a 0 x 0 picture on which nothing
    // is drawn.
    IndexCanvas(int width, int height, uint32_t argb);

    int Width() const override { return picture_->width; }
    int Height() const override { return picture_->height; }

    void Clear() override;
    // An image's pixels are read on its first draw (those with alpha below 128 are
    // skipped, the others count by their RGB) and must not change while the canvas
    // is drawn on.
    void DrawImage(const ImagePtr& image, float x, float y, int frame) override;
    void DrawRect(float x, float y, float w, float h) override;
    void DrawText(const Text& text, float x, float y) override;
    // Counts the frame; no pacing.
    void Present() override { ++presented_; }

    // Whether something drawn could not be represented; the picture is then incomplete.
    bool Failed() const { return failed_; }
    const IndexPicture& Picture() const { return *picture_; }
    const IndexPicturePtr& PicturePtr() const { return picture_; }

private:
    // The marker of a skipped pixel in a source's indices; never a palette entry.
    static constexpr uint8_t kSkipped = 255;
    // A source pixel image as indices of this canvas's palette.
    struct Source {
        PixelImagePtr pixels;  // kept, so that its address names no other image
        std::vector<uint8_t> indices;
        std::bitset<256> present;
    };

    // The palette entry of the colour, added when new; kSkipped (and Failed) when the
    // palette is full.
    uint8_t IndexOf(const uint8_t rgb[3]);
    const Source* SourceOf(const PixelImagePtr& pixels);
    void FillSpans(PixelSpan xs, PixelSpan ys, uint8_t index);

    IndexPicturePtr picture_;
    bool failed_ = false;
    int presented_ = 0;
    // 0xRRGGBB to palette entry: open addressing, at most half full (255 colours in 512
    // slots); kUsedSlot marks a used slot's key.
    static constexpr uint32_t kColourSlots = 512, kUsedSlot = 1u << 24;
    std::array<uint32_t, kColourSlots> colourKeys_{};
    std::array<uint8_t, kColourSlots> colourEntries_{};
    std::unordered_map<const PixelImage*, Source> sources_;
    // The sources of the last two images drawn, the last first: cells of two sets take
    // turns.
    const Source* recentSources_[2] = {nullptr, nullptr};
    std::vector<int> columns_;  // scratch: source column per covered pixel
};

}  // namespace kelvarn
