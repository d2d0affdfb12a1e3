// The art of the benchmarks' level archives: tile colours and masks for the tile-set
// builder, and 32 x 24 sprite entries that differ for each actor number.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/testkit/sprite_builder.h"
#include "tools/testkit/tile_set_builder.h"

namespace kelvarn::benchart {

inline int TileColour(int tile, int x, int y) {
    return (tile * 7 + x / 4 + y / 2) % 16;
}
inline bool TileMask(int tile, int x, int y) {
    return (x + y + tile) % 5 == 0;
}

// A 32 x 24 sprite of a mask and four plane records, different for each n.
inline testkit::Bytes SpriteEntry(int n) {
    testkit::SpriteRecord record{32, 24, -16, -24, {}};
    const size_t len = size_t(testkit::SpriteBytesPerRow(32) * 24);
    for (uint8_t flags : {0x00, 0x01, 0x02, 0x04, 0x08}) {
        testkit::Bytes data(len);
        for (size_t i = 0; i < len; ++i) data[i] = uint8_t(i * (flags + 3) + n);
        record.planes.push_back({flags, data});
    }
    return testkit::BuildSpriteEntry({record});
}

}  // namespace kelvarn::benchart
