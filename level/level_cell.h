// The bit layout of a level's cells: which frame of which tile set a background or
// foreground cell shows, and the flag value of a background cell.
#pragma once

#include <cstdint>

namespace kelvarn {

// The tile set a cell's frame comes from; None for an empty foreground cell.
enum class CellSet : uint8_t { None, Background, Foreground, Bonus };

// One cell of a plane as the drawing reads it.
struct Cell {
    int32_t frame = 0;  // the tile number in set
    uint8_t flag = 0;   // 7-bit flag value of a background cell; 0: no flags
    CellSet set = CellSet::None;

    // Bits 0-8: the tile of the background set; bits 9-15: the flag value.
    static constexpr Cell Background(uint16_t value) {
        return {value & 511, static_cast<uint8_t>(value >> 9), CellSet::Background};
    }
    // 0: empty; 1-127: that tile of the bonus set; 128 and more: tile value - 128 of the
    // foreground set.
    static constexpr Cell Foreground(uint16_t value) {
        if (value == 0) return {};
        if (value < 128) return {value, 0, CellSet::Bonus};
        return {value - 128, 0, CellSet::Foreground};
    }

    bool operator==(const Cell&) const = default;
};

}  // namespace kelvarn
