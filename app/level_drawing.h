// Drawing of a level's visible cells, flag overlay and actors in virtual pixels: the
// picture of the viewer, of `kelvarn view` and of `kelvarn render`.
#pragma once

#include <cstdint>

#include "level/level_map.h"
#include "platform/image.h"

namespace kelvarn {

struct LevelView {
    QuarlMapPtr map;
    ImagePtr bgTiles;     // 520 frames, may be absent
    ImagePtr fgTiles;     // 140 frames, may be absent
    ImagePtr bonusTiles;  // 140 frames, may be absent
    ImagePtr flagDigits;  // 16 frames, may be absent
    int32_t scrollX = 0;
    int32_t scrollY = 0;
    int32_t visibleColumns = 40;
    int32_t visibleRows = 30;
    bool showFlags = false;
};

// Four hex digits of the low 16 bits of value in a 2 x 2 grid of 8 x 8 virtual pixels.
void DrawFlagValue(const ImagePtr& image, int32_t x, int32_t y, uint32_t value);
// The cells from the scroll position (one column and row more than fit whole), then
// the flag overlay when on, then every actor; through the screen helpers, without
// clearing or presenting. Absent images and frames outside an image draw nothing.
void DrawLevelContents(const LevelView& view);

}  // namespace kelvarn
