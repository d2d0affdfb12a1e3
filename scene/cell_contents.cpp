// Inspection of one map cell: tile values, frames as drawn, and the actors over it.
#include "scene/cell_contents.h"

#include <algorithm>

#include "level/level_cell.h"

namespace kelvarn {

namespace {

// The value at index of a plane, or 0 when the plane is too short (a map built elsewhere).
uint16_t PlaneValue(const std::vector<uint16_t>& plane, size_t index) {
    return index < plane.size() ? plane[index] : 0;
}

std::optional<int32_t> DrawnFrame(const ImagePtr& image, int32_t frame) {
    if (!image || !image->HasFrame(frame)) return std::nullopt;
    return frame;
}

// Whether the sprite's frame 0, its handle on (posX, posY), has an opaque pixel inside
// the 16 x 16 cell whose top left is (cellX, cellY); all in map pixels.
bool SpriteCovers(const Image& sprite, int64_t posX, int64_t posY, int64_t cellX, int64_t cellY) {
    if (!sprite.HasFrame(0) || !sprite.Pixels()) return false;
    const int64_t left = posX - sprite.HandleX(), top = posY - sprite.HandleY();
    const int64_t x0 = std::max(left, cellX), x1 = std::min(left + sprite.CellWidth(), cellX + 16);
    const int64_t y0 = std::max(top, cellY), y1 = std::min(top + sprite.CellHeight(), cellY + 16);
    const Image::Frame frame = sprite.FrameAt(0);
    for (int64_t y = y0; y < y1; ++y)
        for (int64_t x = x0; x < x1; ++x) {
            const uint32_t argb = sprite.Pixels()->ReadPixel(frame.x + static_cast<int>(x - left),
                                                             frame.y + static_cast<int>(y - top));
            if ((argb >> 24) >= 128) return true;
        }
    return false;
}

}  // namespace

ForegroundTile ForegroundTileOf(const LoadedLevel& level, uint16_t f) {
    ForegroundTile tile;
    const Cell cell = Cell::Foreground(f);
    const ImagePtr* image = cell.set == CellSet::Bonus        ? &level.bonusTiles
                            : cell.set == CellSet::Foreground ? &level.fgTiles
                                                              : nullptr;
    // An empty cell, or one whose set the level lacks, draws from no set.
    if (!image || !*image) return tile;
    tile.set = cell.set;
    tile.image = image;
    tile.frame = DrawnFrame(*image, cell.frame);
    return tile;
}

const char* ForegroundSetName(CellSet set) {
    switch (set) {
        case CellSet::Bonus:
            return "bonus";
        case CellSet::Foreground:
            return "foreground";
        case CellSet::None:
        case CellSet::Background:
            break;
    }
    return "";
}

std::optional<CellInspection> InspectCell(const LoadedLevel& level, int32_t x, int32_t y) {
    const TQuarlMap* map = level.map.get();
    if (!map || x < 0 || y < 0 || x >= map->Width || y >= map->Height) return std::nullopt;
    CellInspection cell;
    cell.x = x;
    cell.y = y;
    const size_t index = static_cast<size_t>(y) * map->Width + static_cast<size_t>(x);
    cell.background = PlaneValue(map->Planes[0], index);
    const Cell background = Cell::Background(cell.background);
    cell.backgroundFrame = DrawnFrame(level.bgTiles, background.frame);
    cell.flag = background.flag;
    cell.foreground = PlaneValue(map->Planes[1], index);
    cell.foregroundTile = ForegroundTileOf(level, cell.foreground);

    const int64_t cellX = int64_t{x} * kTileSize, cellY = int64_t{y} * kTileSize;
    for (size_t i = 0; i < map->Actors.size(); ++i) {
        const QuarlActorPtr& actor = map->Actors[i];
        if (!actor) continue;
        const ImagePtr& sprite = level.SpriteOf(i);
        const bool over = sprite ? SpriteCovers(*sprite, actor->PosX, actor->PosY, cellX, cellY)
                                 : actor->PosX / kTileSize == x && actor->PosY / kTileSize == y;
        if (over) cell.actors.push_back({i, actor});
    }
    return cell;
}

}  // namespace kelvarn
