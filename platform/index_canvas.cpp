// The palette-index drawing layer: sources turned into palette indices once, then rows of
// index bytes copied with the alpha test as a compare against the skip marker.
#include "platform/index_canvas.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace kelvarn {

IndexCanvas::IndexCanvas(int width, int height, uint32_t argb)
    : picture_(std::make_shared<IndexPicture>()) {
    const uint8_t rgb[3] = {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)};
    // Looked up before the size check, while the palette is empty, so the colour is entry 0 even
    // when the picture stays 0 x 0.
    const uint8_t index = IndexOf(rgb);
    if (width <= 0 || height <= 0 || width > kMaxPixelImageSide || height > kMaxPixelImageSide)
        return;
    picture_->width = width;
    picture_->height = height;
    // Written once, in the colour: no zero fill before it.
    picture_->indices.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    std::memset(picture_->indices.data(), index, picture_->indices.size());
    picture_->present.set(index);
}

// Open addressing with linear probing: a lookup ends at the colour's own key or at the first empty
// slot, which becomes its place. Slots are never freed, so an index once given out stays valid for
// the life of the canvas.
uint8_t IndexCanvas::IndexOf(const uint8_t rgb[3]) {
    // The extra bit above the 24 colour bits keeps black, whose RGB value is 0, distinct from an
    // empty slot's 0.
    const uint32_t key = (uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2]) | kUsedSlot;
    uint32_t slot = (key * 2654435761u) >> 23;  // the top 9 bits: 512 slots
    while (colourKeys_[slot] != 0 && colourKeys_[slot] != key) slot = (slot + 1) % kColourSlots;
    if (colourKeys_[slot] == key) return colourEntries_[slot];
    // Entries run from 0 to 254, since a 256th value would have to be 255, the skip marker. Once
    // the palette is full, colours already in it are still found; only new ones fail.
    if (picture_->palette.size() >= kSkipped) {
        failed_ = true;
        return kSkipped;
    }
    const auto index = static_cast<uint8_t>(picture_->palette.size());
    picture_->palette.push_back({rgb[0], rgb[1], rgb[2]});
    colourKeys_[slot] = key;
    colourEntries_[slot] = index;
    return index;
}

// A failed colour lookup arrives as kSkipped and leaves the picture untouched, so the marker never
// gets into its indices.
void IndexCanvas::FillSpans(PixelSpan xs, PixelSpan ys, uint8_t index) {
    if (xs.Empty() || ys.Empty() || index == kSkipped) return;
    const size_t stride = static_cast<size_t>(picture_->width);
    for (int py = ys.first; py < ys.end; ++py)
        std::memset(picture_->indices.data() + py * stride + xs.first, index,
                    static_cast<size_t>(xs.end - xs.first));
    picture_->present.set(index);
}

void IndexCanvas::Clear() {
    const uint8_t index = IndexOf(clear_);
    if (index == kSkipped || picture_->indices.empty()) return;
    std::memset(picture_->indices.data(), index, picture_->indices.size());
    // Every pixel has just been overwritten, so no earlier entry can still occur. The palette
    // itself is kept, because the stored source indices refer to it.
    picture_->present.reset();
    picture_->present.set(index);
}

void IndexCanvas::DrawRect(float x, float y, float w, float h) {
    const double width = double(w) * scaleX_, height = double(h) * scaleY_;
    // Written as a negated comparison so that a NaN size is rejected along with zero and negative
    // ones.
    if (!(width > 0) || !(height > 0)) return;
    FillSpans(CoveredPixels(x, x + width, Width()), CoveredPixels(y, y + height, Height()),
              IndexOf(color_));
}

void IndexCanvas::DrawText(const Text& text, float x, float y) {
    bool indexed = false;
    uint8_t index = 0;
    ForEachTextRun(*font_, text, x, y, scaleX_, scaleY_, Width(), Height(),
                   [&](PixelSpan xs, PixelSpan ys) {
                       // Looked up at the first run only, so text that yields no run adds no
                       // colour to the palette.
                       if (!indexed) index = IndexOf(color_), indexed = true;
                       FillSpans(xs, ys, index);
                   });
}

// Tries the two recent sources by pointer first, then the map, and converts the pixels only when
// the map has no entry yet. The returned pointer stays valid as the map grows, because
// unordered_map does not move its elements on a rehash and no entry is erased here.
const IndexCanvas::Source* IndexCanvas::SourceOf(const PixelImagePtr& pixels) {
    if (recentSources_[0] && recentSources_[0]->pixels == pixels) return recentSources_[0];
    if (recentSources_[1] && recentSources_[1]->pixels == pixels) {
        std::swap(recentSources_[0], recentSources_[1]);
        return recentSources_[0];
    }
    auto [at, added] = sources_.try_emplace(pixels.get());
    Source& source = at->second;
    if (added) {
        source.pixels = pixels;
        const size_t count = static_cast<size_t>(pixels->Width()) * pixels->Height();
        source.indices.resize(count);
        const uint8_t* p = pixels->Data();
        // Neighbouring pixels mostly share their colour: one lookup per change.
        uint8_t previous[3] = {0, 0, 0};
        uint8_t previousIndex = kSkipped;
        // Needed because previous starts out as black: without the flag, a first opaque pixel that
        // is black would match it and take the initial kSkipped.
        bool havePrevious = false;
        for (size_t i = 0; i < count; ++i, p += 4) {
            uint8_t index = kSkipped;
            if (p[3] >= 128) {
                if (!havePrevious || std::memcmp(p, previous, 3) != 0) {
                    std::memcpy(previous, p, 3);
                    previousIndex = IndexOf(p);
                    havePrevious = true;
                }
                index = previousIndex;
                source.present.set(index);
            }
            source.indices[i] = index;
        }
        // A colour that found the palette full set this bit through previousIndex. It is cleared
        // so that the marker is not reported as a palette entry when present is merged into the
        // picture's.
        source.present.reset(kSkipped);
    }
    recentSources_[1] = recentSources_[0];
    recentSources_[0] = &source;
    return &source;
}

namespace {

// Copies count source indices to d where they are not the skip marker 255: sixteen at a
// time as a vector (a compare and a blend), then eight at a time as a word (a byte of the
// source word is taken where its complement is not zero: the exact zero-byte test, no
// carries between bytes).
inline void CopyDrawn(const uint8_t* __restrict s, uint8_t* __restrict d, int count) {
    using Bytes16 = uint8_t __attribute__((vector_size(16)));
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        Bytes16 source, target;
        // Copied through memcpy because s and d may start at any byte, without the alignment of a
        // vector.
        std::memcpy(&source, s + i, 16);
        std::memcpy(&target, d + i, 16);
        const Bytes16 skipped = reinterpret_cast<Bytes16>(source == 255);  // 255 where skipped
        const Bytes16 word = (source & ~skipped) | (target & skipped);
        std::memcpy(d + i, &word, 16);
    }
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kHigh = 0x8080808080808080ull;
    for (; i + 8 <= count; i += 8) {
        uint64_t source, target;
        std::memcpy(&source, s + i, 8);
        std::memcpy(&target, d + i, 8);
        const uint64_t inverse = ~source;
        // Per byte, the high bit ends up set unless the source is 255. For 255 the inverse is 0,
        // and 0 + 0x7F leaves the high bit clear; for 254 it is 1, and 1 + 0x7F = 0x80 sets it.
        // The largest sum is 0x7F + 0x7F = 0xFE, so nothing carries into the next byte.
        const uint64_t drawn = (((inverse & kLow7) + kLow7) | inverse) & kHigh;
        // Turns each high bit into a full byte mask: 0x80 becomes 0x01, then 0xFF.
        const uint64_t take = (drawn >> 7) * 0xFF;
        const uint64_t word = (source & take) | (target & ~take);
        std::memcpy(d + i, &word, 8);
    }
    for (; i < count; ++i)
        if (s[i] != 255) d[i] = s[i];
}

}  // namespace

void IndexCanvas::DrawImage(const ImagePtr& image, float x, float y, int frame) {
    const std::optional<FramePlacement> place =
        PlaceFrame(image.get(), frame, x, y, scaleX_, scaleY_, Width(), Height());
    if (!place) return;
    // An exact placement maps texels one to one, so the filter flag has nothing to blend there.
    if ((image->Flags() & IMAGE_FILTERED) && !place->exact) {
        failed_ = true;  // a blend of colours has no palette entry
        return;
    }
    const Source* source = SourceOf(image->Pixels());
    // Bound by position, so the names must follow the order of the members of FramePlacement.
    const auto [cellX, cellY, cellW, cellH, x0, y0, sx, sy, xs, ys, exact] = *place;
    const int columns = xs.end - xs.first;
    const size_t srcStride = static_cast<size_t>(image->Pixels()->Width());
    const size_t dstStride = static_cast<size_t>(picture_->width);
    if (exact) {
        // Texel rows and columns one to one: row after row from the first covered one.
        const int left = static_cast<int>(x0), top = static_cast<int>(y0);
        // Skips the part of the cell before the first covered pixel. With top = -5 and ys.first =
        // 0, copying starts at source row cellY + 5.
        const uint8_t* s = source->indices.data() +
                           static_cast<size_t>(cellY + ys.first - top) * srcStride +
                           static_cast<size_t>(cellX + xs.first - left);
        uint8_t* d = picture_->indices.data() + static_cast<size_t>(ys.first) * dstStride +
                     static_cast<size_t>(xs.first);
        for (int py = ys.first; py < ys.end; ++py, s += srcStride, d += dstStride)
            CopyDrawn(s, d, columns);
        // Merges the entries of the whole source image, not just of this frame; present may name
        // more entries than occur, but never fewer.
        picture_->present |= source->present;
        return;
    }
    // Each axis is judged alone: an image stretched only vertically still copies its rows through
    // CopyDrawn.
    const bool consecutive = sx == 1.0 && x0 == std::floor(x0);
    const bool rowOffset = sy == 1.0 && y0 == std::floor(y0);
    if (!consecutive) {
        // The column mapping is the same for every row, so it is worked out once per draw.
        columns_.resize(static_cast<size_t>(columns));
        for (int i = 0; i < columns; ++i)
            columns_[static_cast<size_t>(i)] = cellX + NearestTexel(xs.first + i, x0, sx, cellW);
    }
    // Used only when consecutive holds, where x0 is whole and the cast loses nothing.
    const int firstColumn = cellX + (xs.first - static_cast<int>(x0));
    const uint8_t* srcBase = source->indices.data();
    uint8_t* dstBase = picture_->indices.data();
    for (int py = ys.first; py < ys.end; ++py) {
        const int row =
            cellY + (rowOffset ? py - static_cast<int>(y0) : NearestTexel(py, y0, sy, cellH));
        uint8_t* d = dstBase + py * dstStride + xs.first;
        const uint8_t* s = srcBase + row * srcStride;
        if (consecutive) {
            CopyDrawn(s + firstColumn, d, columns);
        } else {
            for (int i = 0; i < columns; ++i) {
                const uint8_t v = s[columns_[static_cast<size_t>(i)]];
                if (v != kSkipped) d[i] = v;
            }
        }
    }
    picture_->present |= source->present;
}

}  // namespace kelvarn
