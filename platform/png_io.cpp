// PNG files: opening, checking and closing the files, and choosing the written form;
// the codec of the build (png_codec.h) reads and writes the bytes.
#include "platform/png_io.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/output_file.h"
#include "platform/png_codec.h"
#include "platform/png_palette_rows.h"
#include "platform/process.h"

namespace kelvarn {

namespace {

// Reads the PNG of an open file of that many bytes and closes the file.
PixelImagePtr ReadPngFile(FILE* file, size_t fileSize) {
    if (!file) return nullptr;
    PixelImagePtr image = DecodePng(file, fileSize);
    std::fclose(file);
    return image;
}

}  // namespace

PixelImagePtr ReadPng(const Text& path) {
    FILE* file = OpenStdioFile(path, "rb");
    uint64_t size = 0;
    if (!file) return nullptr;
    if (!RegularFileSize(file, size) || size > SIZE_MAX) {
        std::fclose(file);
        return nullptr;
    }
    return ReadPngFile(file, static_cast<size_t>(size));
}

PixelImagePtr ReadPngMemory(const void* data, size_t size) {
    if (!data || size == 0) return nullptr;
    return DecodePngMemory(data, size);
}

std::optional<PngSize> PngHeaderSize(const void* data, size_t size) {
    // The signature, then the IHDR chunk: its length 13, its type, width and height
    // (big-endian).
    static constexpr uint8_t kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                           0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!bytes || size < 24 || std::memcmp(bytes, kStart, sizeof kStart) != 0) return std::nullopt;
    const auto word = [bytes](size_t at) {
        return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
               uint32_t{bytes[at + 2]} << 8 | uint32_t{bytes[at + 3]};
    };
    return PngSize{word(16), word(20)};
}

namespace {

// The picture as indexed colour: a palette of its distinct RGB values in order of
// first appearance and the rows of indices, packed to the fewest bits per pixel the
// palette allows (1, 2, 4 or 8; less data for zlib). Found is false when there are
// more than 256 colours.
struct IndexedPicture : PngPalettePicture {
    bool found = false;
};

// Packs rows of one index byte per pixel into kDepth (1, 2 or 4) bits per pixel, leftmost
// pixel in the high bits, each row starting on a byte, lead (0 or 1) bytes 0 before each
// row. In place: no byte lands before the bytes it is made
// from have been read, which with a lead needs at least 2 pixels a row (the row's lead
// is written after its pixels are read).
template <int kDepth>
void PackRows(uint8_t* data, int width, int height, size_t stride, size_t lead) {
    constexpr int kPerByte = 8 / kDepth;
    const int whole = width / kPerByte;  // bytes made of kPerByte pixels
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = data + static_cast<size_t>(y) * width;
        uint8_t* to = data + static_cast<size_t>(y) * stride + lead;
        for (int b = 0; b < whole; ++b, from += kPerByte) {
            unsigned packed = 0;
            for (int k = 0; k < kPerByte; ++k) packed = packed << kDepth | from[k];
            to[b] = static_cast<uint8_t>(packed);
        }
        if (whole * kPerByte < width) {
            unsigned packed = 0;
            for (int k = 0; k < kPerByte; ++k)
                packed = packed << kDepth | (whole * kPerByte + k < width ? from[k] : 0u);
            to[whole] = static_cast<uint8_t>(packed);
        }
        if (lead) to[-1] = 0;
    }
}

// Packs the picture's index bytes to the fewest bits per pixel that its palette allows
// (less data for zlib), with the codec's lead before each row where the packed rows leave
// room for it (fewer than 8 bits a pixel, 2 pixels a row or more).
void PackIndices(PngPalettePicture& picture, int width, int height) {
    const size_t count = picture.palette.size();
    picture.bitDepth = count <= 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8;
    picture.lead = picture.bitDepth < 8 && width >= 2 ? PngCodecRowLead() : 0;
    picture.stride = (static_cast<size_t>(width) * picture.bitDepth + 7) / 8 + picture.lead;
    uint8_t* data = picture.indices.data();
    const size_t lead = picture.lead;
    switch (picture.bitDepth) {
        case 1:
            PackRows<1>(data, width, height, picture.stride, lead);
            break;
        case 2:
            PackRows<2>(data, width, height, picture.stride, lead);
            break;
        case 4:
            PackRows<4>(data, width, height, picture.stride, lead);
            break;
        default:
            break;
    }
}

IndexedPicture IndexColours(const PixelImage& image) {
    // Open addressing over the 24 RGB bits of each pixel; 1024 slots keep the table at
    // most a quarter full, so nearly every pixel is found in its first slot. Bit 24
    // marks a used slot.
    constexpr uint32_t kSlots = 1024, kUsed = 1u << 24;
    constexpr bool kLittle = std::endian::native == std::endian::little;
    uint32_t keys[kSlots] = {};
    uint8_t slotIndex[kSlots] = {};
    IndexedPicture result;
    result.palette.reserve(256);
    const size_t count = static_cast<size_t>(image.Width()) * image.Height();
    result.indices.resize(count);
    const uint8_t* p = image.Data();
    uint8_t* out = result.indices.data();
    for (size_t i = 0; i < count; ++i, p += 4) {
        uint32_t word;
        std::memcpy(&word, p, 4);
        const uint32_t key = (kLittle ? word & 0xFFFFFFu : word >> 8) | kUsed;
        uint32_t slot = (key * 2654435761u) >> 22;
        if (keys[slot] != key) {
            while (keys[slot] != 0 && keys[slot] != key) slot = (slot + 1) & (kSlots - 1);
            if (keys[slot] == 0) {
                if (result.palette.size() == 256) return IndexedPicture{};
                keys[slot] = key;
                slotIndex[slot] = static_cast<uint8_t>(result.palette.size());
                result.palette.push_back({p[0], p[1], p[2]});
            }
        }
        out[i] = slotIndex[slot];
    }
    result.found = true;
    PackIndices(result, image.Width(), image.Height());
    return result;
}

// The bytes that encode(FILE*) writes; empty when encode fails.
template <class Encode>
std::vector<uint8_t> PngBytes(Encode&& encode) {
    std::vector<uint8_t> bytes;
    BytesWrittenTo(encode, bytes);
    return bytes;
}

// The bytes as a whole file (OutputFile); false for no bytes.
bool WritePngBytes(const std::vector<uint8_t>& bytes, const Text& path) {
    std::string error;
    return !bytes.empty() &&
           OutputFile::WriteWhole(BytesFromText(path), bytes.data(), bytes.size(), error);
}

}  // namespace

std::vector<uint8_t> EncodePng(const PixelImage& image, PngFormat format) {
    if (image.Width() <= 0 || image.Height() <= 0) return {};
    if (format == PngFormat::Opaque && PngCodecWritesPalettes()) {
        const IndexedPicture indexed = IndexColours(image);
        if (indexed.found) {
            const PngBuffer png = EncodePalettePng(image.Width(), image.Height(), indexed);
            return std::vector<uint8_t>(png.begin(), png.end());
        }
    }
    return PngBytes([&](FILE* out) { return EncodePng(out, image, format); });
}

bool WritePng(const PixelImage& image, const Text& path, PngFormat format) {
    return WritePngBytes(EncodePng(image, format), path);
}

bool WriteIndexPng(IndexPicture&& picture, const Text& path) {
    return WritePngBytes(EncodeIndexPng(std::move(picture)), path);
}

std::vector<uint8_t> EncodeIndexPng(IndexPicture&& picture) {
    const int width = picture.width, height = picture.height;
    if (width <= 0 || height <= 0 ||
        picture.indices.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return {};
    PalettePngRows rows(width, height);
    const bool added =
        rows.AddRows(picture.indices.data(), static_cast<size_t>(width), height, picture.palette);
    picture = IndexPicture{};
    if (!added) return {};
    const PngBuffer png = rows.Finish();
    return std::vector<uint8_t>(png.begin(), png.end());
}

}  // namespace kelvarn
