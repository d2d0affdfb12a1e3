// PixelImage: a 32-bit RGBA picture in memory (bytes R, G, B, A per pixel), read and
// written pixel by pixel as 0xAARRGGBB values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kelvarn {

// Memory for a large picture buffer: from kLargeBufferBytes on, on Linux, in whole
// 2 MiB pages where the system gives them (a few page faults rather than one per 4 KiB
// when the buffer is first written); otherwise as operator new gives it. Each block goes
// back with ReleaseBuffer and the same size; on Linux a thread keeps the last large block
// it gave back for its next one of that size, already written, so that one picture after
// another reuses the same pages.
inline constexpr size_t kLargeBufferBytes = size_t(4) << 20;
void* AllocateBuffer(size_t bytes);
void ReleaseBuffer(void* block, size_t bytes) noexcept;
// The room to ask for a buffer of bytes that is written whole: from 2 MiB on, rounded up
// to whole 2 MiB pages, so that a buffer that comes to kLargeBufferBytes or more is made
// of large pages alone, its last one too; below 2 MiB, bytes.
constexpr size_t WholeLargePages(size_t bytes) {
    constexpr size_t kPage = size_t(2) << 20;
    return bytes < kPage ? bytes : (bytes + kPage - 1) / kPage * kPage;
}

// Leaves bytes uninitialised where a vector would zero them, for buffers that are filled
// right away; large ones in large pages (AllocateBuffer).
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(AllocateBuffer(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { ReleaseBuffer(p, n * sizeof(T)); }
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

class PixelImage {
public:
    // Every byte 0.
    PixelImage(int width, int height);
    // Every pixel argb (0xAARRGGBB), written once.
    PixelImage(int width, int height, uint32_t argb);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // 0xAARRGGBB at (x, y); 0 outside the picture.
    uint32_t ReadPixel(int x, int y) const;
    // Stores 0xAARRGGBB at (x, y); ignored outside the picture.
    void WritePixel(int x, int y, uint32_t argb);
    // Copies src with its top left at (x, y), clipped to this picture; every byte of
    // the source pixel is copied (no blending).
    void Paste(const PixelImage& src, int x, int y);
    // Fills the whole picture with one 0xAARRGGBB value.
    void Fill(uint32_t argb);

    // The RGBA bytes, row after row from the top, 4 * Width() bytes a row.
    const uint8_t* Data() const { return rgba_.data(); }
    uint8_t* Data() { return rgba_.data(); }

private:
    int width_;
    int height_;
    std::vector<uint8_t, UninitialisedAllocator<uint8_t>> rgba_;
};
using PixelImagePtr = std::shared_ptr<PixelImage>;

// The largest side and the most pixels a picture may have (64 M pixels: 256 MiB of
// RGBA); sizes come from data and are checked against both before anything is allocated.
constexpr int kMaxPixelImageSide = 16384;
constexpr int64_t kMaxPixelImagePixels = int64_t(64) << 20;

// Whether a picture of width x height pixels can be made: both sides 1 to
// kMaxPixelImageSide and at most kMaxPixelImagePixels pixels.
constexpr bool FitsPixelImage(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPixelImageSide && height <= kMaxPixelImageSide &&
           width * height <= kMaxPixelImagePixels;
}

// A new picture of that size with every byte 0, or null when FitsPixelImage says no.
PixelImagePtr CreatePixelImage(int width, int height);
// The same with every pixel argb (0xAARRGGBB).
PixelImagePtr CreatePixelImage(int width, int height, uint32_t argb);

}  // namespace kelvarn
