// The drawable image model: a pixel image cut into frames, with its handle and flags.
#include "platform/image.h"

#include <atomic>

#include "platform/png_io.h"

namespace kelvarn {

// An image is a grid laid over a shared pixel image: CreateImage checks that the requested cells
// exist, and FrameAt turns a frame number into its cell's pixel position. Each construction takes
// its id from one atomic counter, so images made on different threads still differ.
static std::atomic<uint64_t> gNextImageId{1};

Image::Image(PixelImagePtr pixels, int cellWidth, int cellHeight, int firstCell, int frameCount,
             uint32_t flags)
    : pixels_(std::move(pixels)),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight),
      firstCell_(firstCell),
      frameCount_(frameCount),
      cellsPerRow_(pixels_ && cellWidth > 0 ? pixels_->Width() / cellWidth : 0),
      flags_(flags),
      id_(gNextImageId++) {}

Image::Frame Image::FrameAt(int index) const {
    int cell = firstCell_ + index;
    if (cellsPerRow_ <= 0) return {0, 0};
    return {(cell % cellsPerRow_) * cellWidth_, (cell / cellsPerRow_) * cellHeight_};
}

ImagePtr CreateImage(const PixelImagePtr& pixels, int cellWidth, int cellHeight, int firstCell,
                     int frameCount, uint32_t flags) {
    if (!pixels || cellWidth <= 0 || cellHeight <= 0 || firstCell < 0 || frameCount <= 0)
        return nullptr;
    // Partial cells at the right and bottom do not count. A 100 x 50 picture with 32 x 16 cells
    // holds 3 x 3 = 9, so firstCell 4 with 6 frames needs 10 and gives null.
    long long perRow = pixels->Width() / cellWidth;
    long long rows = pixels->Height() / cellHeight;
    if (perRow * rows < static_cast<long long>(firstCell) + frameCount) return nullptr;
    return std::make_shared<Image>(pixels, cellWidth, cellHeight, firstCell, frameCount, flags);
}

ImagePtr LoadImageFile(const Text& path, int cellWidth, int cellHeight, int firstCell,
                       int frameCount, uint32_t flags) {
    return CreateImage(ReadPng(path), cellWidth, cellHeight, firstCell, frameCount, flags);
}

}  // namespace kelvarn
