// Drawing of a level's visible cells, flag overlay and actors in virtual pixels: the
// picture of the viewer, of `kelvarn view` and of `kelvarn render`.
#pragma once

#include <cstdint>

#include "platform/image.h"
#include "scene/level_loading.h"
#include "scene/virtual_canvas.h"

namespace kelvarn {

// The colour behind the level, 0xRRGGBB: cells right of and below a small map show it.
constexpr uint32_t kLevelClearColour = 0x800080;

// How a level is looked at: the part shown and the overlay.
struct LevelView {
    ImagePtr flagDigits;  // 16 frames, may be absent
    int32_t scrollX = 0;
    int32_t scrollY = 0;
    int32_t visibleColumns = 40;
    int32_t visibleRows = 30;
    bool showFlags = false;
};

// Four hex digits of the low 16 bits of value in a 2 x 2 grid of 8 x 8 virtual pixels.
void DrawFlagValue(VirtualCanvas& screen, const ImagePtr& image, int32_t x, int32_t y,
                   uint32_t value);
// The level's cells from the scroll position (one column and row more than fit whole),
// then the flag overlay when on, then every actor (its sprite, or its sprite name in the
// drawing colour); on the screen, without clearing or presenting. A level without a map
// draws nothing; absent images and frames outside an image draw nothing.
void DrawLevelContents(VirtualCanvas& screen, const LoadedLevel& level, const LevelView& view);

}  // namespace kelvarn
