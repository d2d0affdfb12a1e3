// Cell by cell: the export's view of each cell against the map's, and the values of the
// cells that changed written into the plane entries.
#include "import/plane_import.h"

#include <algorithm>

#include "level/level_cell.h"

namespace kelvarn {

namespace {

// Offsets of the first cell in the plane entries, and the bytes of a cell.
constexpr size_t kBackgroundHead = 8, kForegroundHead = 2;
// 512 frames fill 9 bits and 128 flags the other 7 of a 16-bit background cell. The 128 foreground
// frames fill one half of a byte's range, the bonus tiles the other.
constexpr int kBackgroundFrames = 512, kForegroundFrames = 128, kFlagValues = 128;

std::string CellName(const char* layer, size_t i, int width) {
    return std::string(layer) + " layer, cell (" + std::to_string(i % static_cast<size_t>(width)) +
           ", " + std::to_string(i / static_cast<size_t>(width)) + "): ";
}

// The frame of a tile of kind (0 for an empty cell) below limit; error names why not.
std::optional<int> Frame(const std::optional<MapTile>& tile, MapSetKind kind, int limit,
                         const std::string& cell, std::string& error) {
    // An empty cell and tile 0 both give 0, so swapping one for the other changes no value.
    if (!tile) return 0;
    if (tile->kind != kind) {
        error = cell + "a tile of the " + MapSetKindName(tile->kind) +
                " tile set, which this layer cannot hold";
        return std::nullopt;
    }
    if (tile->frame >= limit) {
        error = cell + MapSetKindName(kind) + " tile " + std::to_string(tile->frame) +
                ", which a cell cannot hold (0-" + std::to_string(limit - 1) + ")";
        return std::nullopt;
    }
    return tile->frame;
}

// The foreground value of the map's tile.
std::optional<uint16_t> ForegroundValue(const std::optional<MapTile>& tile, const std::string& cell,
                                        std::string& error) {
    if (!tile) return 0;
    // Bonus tile 5 is stored as 5, foreground tile 5 as 133. Tiles of the remaining kinds go on to
    // the foreground check, which refuses them by kind.
    if (tile->kind == MapSetKind::Bonus) {
        if (tile->frame == 0) {
            error = cell + "bonus tile 0, which a cell cannot hold (its value 0 is an empty cell)";
            return std::nullopt;
        }
        const std::optional<int> f = Frame(tile, MapSetKind::Bonus, kForegroundFrames, cell, error);
        if (!f) return std::nullopt;
        return static_cast<uint16_t>(*f);
    }
    const std::optional<int> f =
        Frame(tile, MapSetKind::Foreground, kForegroundFrames, cell, error);
    if (!f) return std::nullopt;
    return static_cast<uint16_t>(*f + 128);
}

// Writes the low byte first. A content that ends before the cell grows with zeros to fullSize in
// one step; a longer one is never cut.
void Put(Bytes& content, size_t at, size_t width, uint16_t value, size_t fullSize) {
    if (content.size() < at + width) content.resize(std::max(fullSize, at + width), 0);
    content[at] = static_cast<uint8_t>(value);
    if (width == 2) content[at + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

PlaneImport ImportPlanes(const TQuarlMap& level, const Bytes& background, const Bytes& foreground,
                         const LayerTiles& shown, const LayerTiles& edited) {
    // Starting from copies keeps the head, any bytes after the cells and all unchanged cells as
    // they were. After a refusal the copies may already hold earlier changes, so error comes
    // first. Both LayerTiles need a tile for each of the level's cells.
    PlaneImport result{background, foreground, 0, ""};
    const size_t cells = static_cast<size_t>(level.Width) * level.Height;
    const std::vector<uint16_t>& bgPlane = level.Planes[0];
    const std::vector<uint16_t>& fgPlane = level.Planes[1];
    for (size_t i = 0; i < cells; ++i) {
        // Cells beyond the end of a short plane count as 0.
        const uint16_t bgOld = i < bgPlane.size() ? bgPlane[i] : 0;
        const uint16_t fgOld = i < fgPlane.size() ? fgPlane[i] : 0;
        uint16_t bgNew = bgOld, fgNew = fgOld;
        const Cell old = Cell::Background(bgOld);
        // Frame and flag share one value but come from two layers, so each starts from the old
        // cell and is replaced only when its own layer differs.
        int frame = old.frame, flag = old.flag;
        if (edited.background[i] != shown.background[i]) {
            const std::optional<int> f =
                Frame(edited.background[i], MapSetKind::Background, kBackgroundFrames,
                      CellName("background", i, level.Width), result.error);
            if (!f) return result;
            frame = *f;
        }
        if (edited.flags[i] != shown.flags[i]) {
            const std::optional<int> f = Frame(edited.flags[i], MapSetKind::Flags, kFlagValues,
                                               CellName("flags", i, level.Width), result.error);
            if (!f) return result;
            flag = *f;
        }
        // Frame 5 with flag 3 gives 5 + 3 * 512 = 1541. An unchanged cell gets its old value back
        // as long as Cell::Background splits it at the same bit.
        bgNew = static_cast<uint16_t>(frame | flag << 9);
        if (edited.foreground[i] != shown.foreground[i]) {
            const std::optional<uint16_t> value = ForegroundValue(
                edited.foreground[i], CellName("foreground", i, level.Width), result.error);
            if (!value) return result;
            fgNew = *value;
        }
        // Values are compared here, not tiles, so an edit that leads to the same value writes
        // nothing. Background cell 10 lies at byte 8 + 2 * 10 = 28, foreground cell 10 at 2 + 10 =
        // 12.
        if (bgNew != bgOld)
            Put(result.background, kBackgroundHead + 2 * i, 2, bgNew, kBackgroundHead + 2 * cells);
        if (fgNew != fgOld)
            Put(result.foreground, kForegroundHead + i, 1, fgNew, kForegroundHead + cells);
        // A cell counts once even when both of its planes change.
        result.changedCells += bgNew != bgOld || fgNew != fgOld;
    }
    return result;
}

}  // namespace kelvarn
