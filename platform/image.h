// Image: the drawable image of the drawing layer, a pixel image cut into equal frames,
// with a handle point and image flags. Backends keep their textures by Id().
#pragma once

#include <cstdint>
#include <memory>

#include "archive/text.h"
#include "platform/pixel_image.h"

namespace kelvarn {

enum ImageFlag : uint32_t {
    IMAGE_FILTERED = 1,  // smoothed (bilinear) when scaled; else hard-edged blocks
};

class Image {
public:
    struct Frame {
        int x, y;  // top left of the frame's cell in the pixel image
    };

    Image(PixelImagePtr pixels, int cellWidth, int cellHeight, int firstCell, int frameCount,
          uint32_t flags);

    const PixelImagePtr& Pixels() const { return pixels_; }
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }
    int FrameCount() const { return frameCount_; }
    // Cell firstCell + index, counted row by row from the top left.
    Frame FrameAt(int index) const;
    bool HasFrame(int index) const { return index >= 0 && index < frameCount_; }

    uint32_t Flags() const { return flags_; }
    void SetFlags(uint32_t flags) { flags_ = flags; }
    // The point of the frame that lies on the drawing position.
    int HandleX() const { return handleX_; }
    int HandleY() const { return handleY_; }
    void SetHandle(int x, int y) {
        handleX_ = x;
        handleY_ = y;
    }
    // Unique for the life of the process; backends key their textures on it.
    uint64_t Id() const { return id_; }

private:
    PixelImagePtr pixels_;
    int cellWidth_, cellHeight_, firstCell_, frameCount_;
    int cellsPerRow_;
    uint32_t flags_;
    int handleX_ = 0, handleY_ = 0;
    uint64_t id_;
};
using ImagePtr = std::shared_ptr<Image>;

// An image of frameCount cells of cellWidth x cellHeight starting at cell firstCell,
// cells counted row by row from the top left. Null when the pixel image is absent,
// a size is 0 or less, or the picture does not hold all the frames.
ImagePtr CreateImage(const PixelImagePtr& pixels, int cellWidth, int cellHeight, int firstCell,
                     int frameCount, uint32_t flags);
// The same, from a PNG file (path bytes as characters). Null when it cannot be read.
ImagePtr LoadImageFile(const Text& path, int cellWidth, int cellHeight, int firstCell,
                       int frameCount, uint32_t flags);

}  // namespace kelvarn
