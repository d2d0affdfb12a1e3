// Packing of planes and tile sets for fixtures.
#include "tools/testkit/tile_set_builder.h"

namespace kelvarn::testkit {

Bytes PackPlane(int widthBytes, int height, const std::function<bool(int x, int y)>& bit) {
    Bytes plane(size_t(widthBytes) * size_t(height), 0);
    // With widthBytes 2, pixel (10, 1) lands in byte 1 * 2 + 10 / 8 = 3 under the bit 0x80 >> 2 =
    // 0x20.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < widthBytes * 8; ++x)
            if (bit(x, y)) plane[size_t(y) * widthBytes + x / 8] |= uint8_t(0x80 >> (x % 8));
    return plane;
}

Bytes BuildTileSet(int count, const TileColourFn& colour, const TileMaskFn& mask) {
    Bytes out;
    for (int tile = 0; tile < count; ++tile) {
        auto append = [&](const Bytes& plane) {
            out.insert(out.end(), plane.begin(), plane.end());
        };
        if (mask) append(PackPlane(2, 16, [&](int x, int y) { return mask(tile, x, y); }));
        // colour is asked again for each plane, four times a pixel, so it must answer the same
        // every time; colour 5 sets the pixel in planes 0 and 2.
        for (int k = 0; k < 4; ++k)
            append(PackPlane(2, 16, [&](int x, int y) { return (colour(tile, x, y) >> k) & 1; }));
    }
    return out;
}

}  // namespace kelvarn::testkit
