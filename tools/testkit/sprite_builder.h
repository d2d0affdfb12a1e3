// Fixture builder for sprite entries (type 64): records described by their size,
// drawing offset and plane records, packed with their length fields.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/testkit/tile_set_builder.h"

namespace kelvarn::testkit {

// Plane-select flags (1 plane 0 ... 8 plane 3) and the record's data, written as given:
// normally height rows of SpriteBytesPerRow(width) bytes.
struct SpritePlane {
    uint8_t flags = 0;
    Bytes data;
};

struct SpriteRecord {
    int width = 8;
    int height = 1;
    int offsetX = 0;  // stored as 16 bits, so -3 becomes 0xFFFD
    int offsetY = 0;
    std::vector<SpritePlane> planes;  // the first one is also the mask
};

// Bytes of one row of plane data: width / 8, rounded up.
int SpriteBytesPerRow(int width);

// The entry: the leading flag byte, then each record as length field, header
// (ignored byte, height, width, ignored byte, offsets, two ignored words), its plane
// records as flag byte + data, and the closing flag byte 0.
Bytes BuildSpriteEntry(const std::vector<SpriteRecord>& records, uint8_t leadingFlag = 0xFF);

// An entry of one opaque record of width x height pixels, all of colour number colour
// (0..15): the mask record all clear, then one record whose plane-select flags are the
// planes of the colour's set bits (bit 0 plane 3 ... bit 3 plane 0); none for colour 0.
Bytes SolidSpriteEntry(int width, int height, int offsetX, int offsetY, int colour);

}  // namespace kelvarn::testkit
