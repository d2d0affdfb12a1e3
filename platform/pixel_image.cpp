// PixelImage storage and pixel access.
#include "platform/pixel_image.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace kelvarn {

#if defined(__linux__)
namespace {
// Also the alignment of every large block: the kernel can back only ranges aligned to 2 MiB with a
// 2 MiB page.
constexpr size_t kLargePage = size_t(2) << 20;

// The last large block a thread gave back, kept for its next one of the same size: a
// thread that makes one picture after another (each level of an export) writes the same
// pages again, where a new block would have the kernel clear every page first.
class SpareLargeBlock {
public:
    ~SpareLargeBlock() { Free(block_, bytes_); }
    // Only an exact size matches. Clearing block_ hands ownership to the caller, and the stale
    // bytes_ does no harm because block_ is tested first. The block still holds its old bytes, not
    // zeros.
    void* Take(size_t bytes) {
        if (!block_ || bytes != bytes_) return nullptr;
        return std::exchange(block_, nullptr);
    }
    // Frees the block held before, so a thread holds at most one spare.
    void Keep(void* block, size_t bytes) {
        Free(block_, bytes_);
        block_ = block;
        bytes_ = bytes;
    }
    // Memory from the aligned operator new must go back through the aligned delete with the same
    // alignment.
    static void Free(void* block, size_t) {
        if (block) ::operator delete(block, std::align_val_t(kLargePage));
    }

private:
    void* block_ = nullptr;
    size_t bytes_ = 0;
};

// One per thread, so no lock is needed; a block joins the spare of the thread that releases it,
// whichever thread allocated it.
thread_local SpareLargeBlock spare;
}  // namespace
#endif

void* AllocateBuffer(size_t bytes) {
#if defined(__linux__)
    if (bytes >= kLargeBufferBytes) {
        if (void* kept = spare.Take(bytes)) return kept;
        void* block = ::operator new(bytes, std::align_val_t(kLargePage));
        // Only advice: where large pages are not to be had the buffer works as it is.
        madvise(block, bytes, MADV_HUGEPAGE);
        return block;
    }
#endif
    return ::operator new(bytes);
}

void ReleaseBuffer(void* block, [[maybe_unused]] size_t bytes) noexcept {
#if defined(__linux__)
    // The same test as in AllocateBuffer: bytes alone tells an aligned block from a plain one, so
    // it must be the size allocated.
    if (bytes >= kLargeBufferBytes) {
        spare.Keep(block, bytes);
        return;
    }
#endif
    ::operator delete(block);
}

// The explicit 0 matters: without it the allocator would leave the bytes unset, and a reused block
// holds earlier pixels. Negative sides become 0 and give an empty buffer.
PixelImage::PixelImage(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      rgba_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

PixelImage::PixelImage(int width, int height, uint32_t argb)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      rgba_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
    // The vector left its bytes uninitialised, so this must write every one.
    Fill(argb);
}

uint32_t PixelImage::ReadPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
    // Bytes 10 20 30 80 (hex) in memory read as 0x80102030.
    return (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

void PixelImage::WritePixel(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = uint8_t(argb >> 16);
    p[1] = uint8_t(argb >> 8);
    p[2] = uint8_t(argb);
    p[3] = uint8_t(argb >> 24);
}

void PixelImage::Paste(const PixelImage& src, int x, int y) {
    // With x = -3, x0 is 0 and each copied row starts at source column x0 - x = 3.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + src.width_, width_), y1 = std::min(y + src.height_, height_);
    if (x0 >= x1 || y0 >= y1) return;
    for (int row = y0; row < y1; ++row) {
        const uint8_t* from =
            &src.rgba_[(static_cast<size_t>(row - y) * src.width_ + (x0 - x)) * 4];
        uint8_t* to = &rgba_[(static_cast<size_t>(row) * width_ + x0) * 4];
        std::memcpy(to, from, static_cast<size_t>(x1 - x0) * 4);
    }
}

void PixelImage::Fill(uint32_t argb) {
    // A 5 x 0 picture has no first row to write below.
    if (rgba_.empty()) return;
    const uint8_t bytes[4] = {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb),
                              uint8_t(argb >> 24)};
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    // Sets the first row pixel by pixel; the other rows are then copied from it whole.
    for (size_t i = 0; i < rowBytes; i += 4) std::memcpy(&rgba_[i], bytes, 4);
    for (int y = 1; y < height_; ++y)
        std::memcpy(&rgba_[static_cast<size_t>(y) * rowBytes], rgba_.data(), rowBytes);
}

PixelImagePtr CreatePixelImage(int width, int height) {
    // Null means a refused size only; running out of memory still throws.
    return FitsPixelImage(width, height) ? std::make_shared<PixelImage>(width, height) : nullptr;
}

PixelImagePtr CreatePixelImage(int width, int height, uint32_t argb) {
    return FitsPixelImage(width, height) ? std::make_shared<PixelImage>(width, height, argb)
                                         : nullptr;
}

}  // namespace kelvarn
