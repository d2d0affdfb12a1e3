// Packing of sprite entries for fixtures.
#include "tools/testkit/sprite_builder.h"

namespace kelvarn::testkit {

int SpriteBytesPerRow(int width) {
    return width / 8 + (width % 8 != 0 ? 1 : 0);
}

Bytes BuildSpriteEntry(const std::vector<SpriteRecord>& records, uint8_t leadingFlag) {
    Bytes out{leadingFlag};
    auto put16 = [](Bytes& bytes, int value) {
        // Low byte first, keeping 16 bits: -3 goes out as FD FF.
        bytes.push_back(uint8_t(value));
        bytes.push_back(uint8_t(value >> 8));
    };
    for (const SpriteRecord& record : records) {
        // Everything after the length field, up to the next record.
        Bytes body{0, uint8_t(record.height), uint8_t(record.width), 0};
        put16(body, record.offsetX);
        put16(body, record.offsetY);
        put16(body, 0);
        put16(body, 0);
        for (const SpritePlane& plane : record.planes) {
            body.push_back(plane.flags);
            body.insert(body.end(), plane.data.begin(), plane.data.end());
        }
        body.push_back(0);
        // The length leaves out its own two bytes but counts the closing flag: a record without
        // planes stores 13, 12 header bytes plus 1. It has to fit 16 bits.
        put16(out, int(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

Bytes SolidSpriteEntry(int width, int height, int offsetX, int offsetY, int colour) {
    const size_t size = size_t(SpriteBytesPerRow(width) * height);
    SpriteRecord record{width, height, offsetX, offsetY, {{0x00, Bytes(size, 0x00)}}};
    uint8_t flags = 0;
    // Bit order is reversed between colour and flags: colour 5 (bits 0 and 2) gives 8 | 2 = 10.
    for (int bit = 0; bit < 4; ++bit)
        if (colour & (1 << bit)) flags |= uint8_t(8 >> bit);
    // Colour 0 selects no plane, so the clear mask record stands alone; a record with flags 0 here
    // would read like the closing flag.
    if (flags != 0) record.planes.push_back({flags, Bytes(size, 0xFF)});
    return BuildSpriteEntry({record});
}

}  // namespace kelvarn::testkit
