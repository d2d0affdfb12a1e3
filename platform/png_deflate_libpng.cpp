// The PNG chunks of a palette picture around one zlib stream from libdeflate, made in one
// buffer: the stream is deflated where it stands in the file.
#include <libdeflate.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/png_deflate.h"

namespace kelvarn {

namespace {

uint8_t* PutBigEndian(uint8_t* at, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) *at++ = static_cast<uint8_t>(value >> shift);
    return at;
}

// Starts a chunk of size data bytes of the type at `at`: its length and type.
uint8_t* BeginChunk(uint8_t* at, const char (&type)[5], size_t size) {
    at = PutBigEndian(at, static_cast<uint32_t>(size));
    std::memcpy(at, type, 4);
    return at + 4;
}

// Ends the chunk whose type begins at `type`, its data right after it: the CRC of both.
uint8_t* EndChunk(uint8_t* type, size_t size) {
    return PutBigEndian(type + 4 + size, libdeflate_crc32(0, type, 4 + size));
}

struct FreeCompressor {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

constexpr size_t kChunkFrame = 12;  // length, type and CRC around a chunk's data

}  // namespace

PngBuffer DeflatedPalettePng(int width, int height, const PngPalettePicture& picture) {
    if (width <= 0 || height <= 0 || picture.palette.empty() || picture.palette.size() > 256 ||
        picture.stride <= picture.lead ||
        picture.indices.size() < static_cast<size_t>(height) * picture.stride)
        return {};
    // The image data: each row after its filter byte 0 (none). Deflated where they stand
    // when the picture has that byte as its lead, from a copy otherwise.
    const size_t rowBytes = picture.stride - picture.lead;
    const size_t rawSize = static_cast<size_t>(height) * (rowBytes + 1);
    const uint8_t* rows = picture.indices.data();
    PngBuffer copy;
    if (picture.lead != 1) {
        copy.resize(rawSize);
        for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
            uint8_t* row = copy.data() + y * (rowBytes + 1);
            row[0] = 0;
            std::memcpy(row + 1, rows + y * picture.stride + picture.lead, rowBytes);
        }
        rows = copy.data();
    }
    std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor(
        libdeflate_alloc_compressor(1));
    if (!compressor) return {};

    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const size_t paletteBytes = picture.palette.size() * 3;
    const size_t before = sizeof kSignature + (kChunkFrame + 13) + (kChunkFrame + paletteBytes) + 8;
    const size_t room = libdeflate_zlib_compress_bound(compressor.get(), rawSize);
    PngBuffer png(before + room + 4 + kChunkFrame);  // uninitialised: only what is written
    uint8_t* at = png.data();
    std::memcpy(at, kSignature, sizeof kSignature);
    at += sizeof kSignature;

    uint8_t* type = at + 4;
    at = BeginChunk(at, "IHDR", 13);
    at = PutBigEndian(at, static_cast<uint32_t>(width));
    at = PutBigEndian(at, static_cast<uint32_t>(height));
    // Bit depth, colour type 3 (palette), deflate, adaptive filtering, no interlace.
    for (const uint8_t b :
         {static_cast<uint8_t>(picture.bitDepth), uint8_t{3}, uint8_t{0}, uint8_t{0}, uint8_t{0}})
        *at++ = b;
    at = EndChunk(type, 13);

    type = at + 4;
    at = BeginChunk(at, "PLTE", paletteBytes);
    for (const auto& rgb : picture.palette) {
        std::memcpy(at, rgb.data(), 3);
        at += 3;
    }
    at = EndChunk(type, paletteBytes);

    type = at + 4;
    uint8_t* data = type + 4;
    const size_t deflated = libdeflate_zlib_compress(compressor.get(), rows, rawSize, data, room);
    if (deflated == 0) return {};
    BeginChunk(at, "IDAT", deflated);
    at = EndChunk(type, deflated);

    type = at + 4;
    at = BeginChunk(at, "IEND", 0);
    at = EndChunk(type, 0);
    png.resize(static_cast<size_t>(at - png.data()));
    return png;
}

}  // namespace kelvarn
