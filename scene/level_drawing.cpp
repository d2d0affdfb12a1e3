// Drawing of a level's visible cells, flag overlay and actors through the screen helpers.
#include "scene/level_drawing.h"

#include <algorithm>

#include "graphics/tile_set.h"
#include "level/level_cell.h"

namespace kelvarn {

namespace {

// Columns or rows [first, last) to draw along one axis: from the scroll position, one
// more than fit whole, within the map; never before column or row 0.
struct Range {
    int64_t first, last;
};
Range VisibleRange(int32_t scroll, int32_t visible, int size) {
    const int64_t last = std::min<int64_t>(int64_t{scroll} + visible + 1, size);
    return {std::max<int64_t>(scroll, 0), last};
}

// The cell at (column, row) of a plane, or nothing when the plane is too short to hold
// it (LoadLevelMap always fills whole planes; a map built elsewhere may not).
const uint16_t* CellAt(const std::vector<uint16_t>& plane, int64_t index) {
    return index >= 0 && static_cast<uint64_t>(index) < plane.size()
               ? &plane[static_cast<size_t>(index)]
               : nullptr;
}

// A foreground cell from its tile set; nothing when that set is absent.
void DrawForegroundCell(VirtualCanvas& screen, const LoadedLevel& level, Cell cell, float x,
                        float y) {
    if (cell.set == CellSet::Bonus)
        screen.DrawImageVirtual(level.bonusTiles, x, y, cell.frame);
    else if (cell.set == CellSet::Foreground)
        screen.DrawImageVirtual(level.fgTiles, x, y, cell.frame);
}

}  // namespace

void DrawFlagValue(VirtualCanvas& screen, const ImagePtr& image, int32_t x, int32_t y,
                   uint32_t value) {
    if (!image) return;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    screen.DrawImageVirtual(image, fx, fy, static_cast<int32_t>((value >> 12) & 15));
    screen.DrawImageVirtual(image, fx + 8, fy, static_cast<int32_t>((value >> 8) & 15));
    screen.DrawImageVirtual(image, fx, fy + 8, static_cast<int32_t>((value >> 4) & 15));
    screen.DrawImageVirtual(image, fx + 8, fy + 8, static_cast<int32_t>(value & 15));
}

// An absent tile set leaves its cells as they are (the clear colour for the background);
// frames beyond a tile set's count draw nothing (DrawImageVirtual skips them).
void DrawLevelContents(VirtualCanvas& screen, const LoadedLevel& level, const LevelView& view) {
    const TQuarlMap* map = level.map.get();
    if (!map) return;
    const int width = map->Width;
    const Range cols = VisibleRange(view.scrollX, view.visibleColumns, map->Width);
    const Range rows = VisibleRange(view.scrollY, view.visibleRows, map->Height);
    const auto& bgPlane = map->Planes[0];
    const auto& fgPlane = map->Planes[1];

    auto cellX = [&](int64_t col) { return static_cast<float>((col - view.scrollX) * kTileSize); };
    auto cellY = [&](int64_t row) { return static_cast<float>((row - view.scrollY) * kTileSize); };

    for (int64_t row = rows.first; row < rows.last; ++row) {
        for (int64_t col = cols.first; col < cols.last; ++col) {
            const int64_t index = row * width + col;
            const float x = cellX(col), y = cellY(row);
            if (const uint16_t* b = CellAt(bgPlane, index))
                screen.DrawImageVirtual(level.bgTiles, x, y, Cell::Background(*b).frame);
            if (const uint16_t* f = CellAt(fgPlane, index))
                DrawForegroundCell(screen, level, Cell::Foreground(*f), x, y);
        }
    }

    if (view.showFlags && view.flagDigits) {
        for (int64_t row = rows.first; row < rows.last; ++row) {
            for (int64_t col = cols.first; col < cols.last; ++col) {
                const uint16_t* b = CellAt(bgPlane, row * width + col);
                const uint8_t flag = b ? Cell::Background(*b).flag : 0;
                if (flag != 0)
                    DrawFlagValue(screen, view.flagDigits,
                                  static_cast<int32_t>((col - view.scrollX) * kTileSize),
                                  static_cast<int32_t>((row - view.scrollY) * kTileSize), flag);
            }
        }
    }

    for (size_t i = 0; i < map->Actors.size(); ++i) {
        const QuarlActorPtr& actor = map->Actors[i];
        if (!actor) continue;
        const float x =
            static_cast<float>(int64_t{actor->PosX} - int64_t{view.scrollX} * kTileSize);
        const float y =
            static_cast<float>(int64_t{actor->PosY} - int64_t{view.scrollY} * kTileSize);
        if (const ImagePtr& sprite = level.SpriteOf(i))
            screen.DrawImageVirtual(sprite, x, y, 0);
        else
            screen.DrawTextVirtual(actor->SpriteFile, x, y, TextStyle::Plain, 0);
    }
}

}  // namespace kelvarn
