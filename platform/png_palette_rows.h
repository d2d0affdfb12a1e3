// PNG of indexed colour from rows of palette indices that come a few at a time (a picture
// drawn in bands): each row is packed as it comes, at 4 bits a pixel while at most 16
// colours have occurred and at 8 from the 17th on, then at 1 or 2 bits when the whole
// picture has at most 2 or 4. The PNG's palette holds the colours that occur, in the
// order of their first pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/png_codec.h"

namespace kelvarn {

class PalettePngRows {
public:
    using Palette = std::vector<std::array<uint8_t, 3>>;

    // A picture of width x height pixels; sizes that FitsPixelImage refuses take no rows.
    PalettePngRows(int width, int height);

    // Adds the picture's next count rows: width index bytes each, stride bytes apart, each
    // an entry of palette (which may grow from call to call; an entry keeps its colour).
    // False, and nothing more taken, when an index is beyond the palette, when there are
    // more rows than the picture has or the size was refused.
    bool AddRows(const uint8_t* rows, size_t stride, int count, const Palette& palette);

    // The PNG's bytes once every row is in (RGB where the codec writes no palettes);
    // empty before that, after a refused AddRows or when the codec fails. Once only.
    PngBuffer Finish();

private:
    static constexpr uint16_t kUnmapped = 0x100;

    // Rows [first, first + count) packed from their indices; false when one of them
    // holds an entry without a PNG entry yet.
    bool PackRows(const uint8_t* rows, size_t stride, int first, int count);
    // PNG entries for the entries of the rows not yet mapped, in the order of their first
    // pixels; false for an entry beyond the palette.
    bool MapNewEntries(const uint8_t* rows, size_t stride, int count, const Palette& palette);
    // The rows packed so far at 8 bits a pixel.
    void Widen();
    // The packed rows at the fewest bits a pixel that the palette allows (1 or 2 from 4).
    void Narrow();

    int width_ = 0, height_ = 0;
    int added_ = 0;
    bool failed_ = false;
    PngPalettePicture picture_;
    uint16_t map_[256];  // entry of the rows' palette to PNG entry, or kUnmapped
};

}  // namespace kelvarn
