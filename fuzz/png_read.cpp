// Fuzzes the PNG reader. Half of the inputs are read as they are; the other half
// describe a PNG whose chunks carry correct CRCs and whose image data is a valid
// zlib stream of the fuzzed bytes, so that header checks, palettes, transparency,
// bit depths, interlacing and row filters are reached. Any input gives a picture
// within the size limits or null, without crashes, leaks or reads outside the data.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/png_io.h"

namespace {

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        made = true;
    }
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char type[5], const std::vector<uint8_t>& body) {
    Put32(out, uint32_t(body.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks holding the bytes.
std::vector<uint8_t> StoredZlib(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out = {0x78, 0x01};
    size_t at = 0;
    do {
        const size_t n = size - at < 65535 ? size - at : 65535;
        out.push_back(at + n == size ? 1 : 0);
        out.push_back(uint8_t(n));
        out.push_back(uint8_t(n >> 8));
        out.push_back(uint8_t(~n));
        out.push_back(uint8_t(~n >> 8));
        out.insert(out.end(), data + at, data + at + n);
        at += n;
    } while (at < size);
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    Put32(out, b << 16 | a);
    return out;
}

struct Cursor {
    const uint8_t* data;
    size_t size, at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
};

std::vector<uint8_t> BuildPng(Cursor& in) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const uint8_t sizeMode = in.Byte();
    std::vector<uint8_t> header;
    for (int side = 0; side < 2; ++side) {
        // Mostly small pictures; sometimes any 32-bit size, to reach the size checks.
        uint32_t v = in.Byte() % 40 + 1;
        if (sizeMode & (1 << side))
            v = uint32_t(in.Byte()) << 24 | in.Byte() << 16 | in.Byte() << 8 | in.Byte();
        Put32(header, v);
    }
    const uint8_t depths[] = {1, 2, 4, 8, 16};
    const uint8_t types[] = {0, 2, 3, 4, 6};
    const uint8_t kind = in.Byte();
    header.push_back(depths[kind % 5]);
    header.push_back(types[(kind / 5) % 5]);
    header.push_back(0);
    header.push_back(0);
    header.push_back((kind / 25) & 1);        // interlace
    if (sizeMode & 4) header[8] = in.Byte();  // any bit depth
    Chunk(png, "IHDR", header);

    const uint8_t extras = in.Byte();
    if (extras & 1) {
        std::vector<uint8_t> palette(size_t(in.Byte() % 257) * 3);
        for (auto& v : palette) v = in.Byte();
        Chunk(png, "PLTE", palette);
    }
    if (extras & 2) {
        std::vector<uint8_t> alpha(in.Byte() % 260);
        for (auto& v : alpha) v = in.Byte();
        Chunk(png, "tRNS", alpha);
    }
    const size_t rest = in.size - in.at;
    Chunk(png, "IDAT", StoredZlib(in.data + in.at, rest));
    if (!(extras & 4)) Chunk(png, "IEND", {});
    return png;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    kelvarn::PixelImagePtr image;
    if (data[0] & 1) {
        Cursor in{data + 1, size - 1};
        const std::vector<uint8_t> png = BuildPng(in);
        image = kelvarn::ReadPngMemory(png.data(), png.size());
    } else {
        image = kelvarn::ReadPngMemory(data + 1, size - 1);
    }
    if (image && (image->Width() <= 0 || image->Width() > kelvarn::kMaxPixelImageSide ||
                  image->Height() <= 0 || image->Height() > kelvarn::kMaxPixelImageSide))
        __builtin_trap();
    return 0;
}
