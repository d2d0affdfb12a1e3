// The PNG chunks of a palette picture around one zlib stream from libdeflate.
#include <libdeflate.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/png_deflate.h"

namespace kelvarn {

namespace {

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// One chunk: length, type, data, and the CRC of type and data.
bool WriteChunk(FILE* file, const char (&type)[5], const uint8_t* data, size_t size) {
    std::vector<uint8_t> head;
    PutBigEndian(head, static_cast<uint32_t>(size));
    head.insert(head.end(), type, type + 4);
    uint32_t crc = libdeflate_crc32(0, type, 4);
    if (size > 0) crc = libdeflate_crc32(crc, data, size);
    std::vector<uint8_t> tail;
    PutBigEndian(tail, crc);
    return std::fwrite(head.data(), 1, head.size(), file) == head.size() &&
           (size == 0 || std::fwrite(data, 1, size, file) == size) &&
           std::fwrite(tail.data(), 1, tail.size(), file) == tail.size();
}

struct FreeCompressor {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

using Buffer = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

// The rows as PNG's image data, each after its filter byte 0 (none), as one zlib stream:
// deflated where they stand when the picture has that byte as its lead, from a copy
// otherwise. Size 0 on failure.
struct Deflated {
    std::unique_ptr<uint8_t[]> bytes;  // uninitialised room, in pages of the usual size
    size_t size = 0;
};
Deflated DeflateRows(int height, const PngPalettePicture& picture) {
    const size_t rowBytes = picture.stride - picture.lead;
    const size_t size = static_cast<size_t>(height) * (rowBytes + 1);
    const uint8_t* rows = picture.indices.data();
    Buffer copy;
    if (picture.lead != 1) {
        copy.resize(size);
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
    const size_t room = libdeflate_zlib_compress_bound(compressor.get(), size);
    Deflated packed{std::unique_ptr<uint8_t[]>(new uint8_t[room]), 0};
    packed.size = libdeflate_zlib_compress(compressor.get(), rows, size, packed.bytes.get(), room);
    return packed;
}

}  // namespace

bool WriteDeflatedPalettePng(FILE* file, int width, int height, const PngPalettePicture& picture) {
    if (!file || width <= 0 || height <= 0 || picture.palette.empty() ||
        picture.palette.size() > 256 || picture.stride <= picture.lead ||
        picture.indices.size() < static_cast<size_t>(height) * picture.stride)
        return false;
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    // Bit depth, colour type 3 (palette), deflate, adaptive filtering, no interlace.
    header.insert(header.end(), {static_cast<uint8_t>(picture.bitDepth), 3, 0, 0, 0});
    std::vector<uint8_t> palette;
    for (const auto& rgb : picture.palette) palette.insert(palette.end(), rgb.begin(), rgb.end());
    const Deflated data = DeflateRows(height, picture);
    return data.size > 0 && std::fwrite(kSignature, 1, 8, file) == 8 &&
           WriteChunk(file, "IHDR", header.data(), header.size()) &&
           WriteChunk(file, "PLTE", palette.data(), palette.size()) &&
           WriteChunk(file, "IDAT", data.bytes.get(), data.size) &&
           WriteChunk(file, "IEND", nullptr, 0);
}

}  // namespace kelvarn
