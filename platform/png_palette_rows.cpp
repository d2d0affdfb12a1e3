// Rows of palette indices packed for a PNG as they come, and palette pictures expanded.
#include "platform/png_palette_rows.h"

#include <algorithm>
#include <cstring>

namespace kelvarn {

namespace {

// Bytes of a packed row of width pixels at depth bits, its lead included.
size_t PackedStride(int width, int depth, size_t lead) {
    return (static_cast<size_t>(width) * static_cast<size_t>(depth) + 7) / 8 + lead;
}

}  // namespace

PalettePngRows::PalettePngRows(int width, int height) {
    std::fill(std::begin(map_), std::end(map_), kUnmapped);
    if (!FitsPixelImage(width, height)) {
        failed_ = true;
        return;
    }
    width_ = width;
    height_ = height;
    picture_.bitDepth = 4;
    picture_.lead = PngCodecRowLead();
    picture_.stride = PackedStride(width, 4, picture_.lead);
    picture_.indices.resize(picture_.stride * static_cast<size_t>(height));
}

bool PalettePngRows::PackRows(const uint8_t* rows, size_t stride, int first, int count) {
    const uint16_t* map = map_;
    const size_t lead = picture_.lead;
    unsigned seen = 0;  // every packed value ORed: kUnmapped shows an entry without a PNG entry
    for (int r = 0; r < count; ++r) {
        const uint8_t* from = rows + static_cast<size_t>(r) * stride;
        uint8_t* to = picture_.indices.data() + static_cast<size_t>(first + r) * picture_.stride;
        if (lead) *to++ = 0;  // filter type None
        if (picture_.bitDepth == 8) {
            for (int x = 0; x < width_; ++x) {
                const unsigned v = map[from[x]];
                seen |= v;
                to[x] = static_cast<uint8_t>(v);
            }
            continue;
        }
        const int pairs = width_ / 2;
        for (int b = 0; b < pairs; ++b) {
            const unsigned v = static_cast<unsigned>(map[from[2 * b]]) << 4 | map[from[2 * b + 1]];
            seen |= v;
            to[b] = static_cast<uint8_t>(v);
        }
        if (width_ % 2) {
            const unsigned v = static_cast<unsigned>(map[from[width_ - 1]]) << 4;
            seen |= v;
            to[pairs] = static_cast<uint8_t>(v);
        }
    }
    return (seen >> 8) == 0;
}

bool PalettePngRows::MapNewEntries(const uint8_t* rows, size_t stride, int count,
                                   const Palette& palette) {
    for (int r = 0; r < count; ++r) {
        const uint8_t* from = rows + static_cast<size_t>(r) * stride;
        for (int x = 0; x < width_; ++x) {
            const uint8_t entry = from[x];
            if (map_[entry] != kUnmapped) continue;
            if (entry >= palette.size()) return false;
            // Entries of one colour share a PNG entry.
            auto& colours = picture_.palette;
            const size_t same = static_cast<size_t>(
                std::find(colours.begin(), colours.end(), palette[entry]) - colours.begin());
            if (same == colours.size()) colours.push_back(palette[entry]);
            map_[entry] = static_cast<uint16_t>(same);
        }
    }
    return true;
}

void PalettePngRows::Widen() {
    const size_t lead = picture_.lead;
    const size_t stride = PackedStride(width_, 8, lead);
    PngBuffer wide(stride * static_cast<size_t>(height_));
    for (int y = 0; y < added_; ++y) {
        const uint8_t* from = picture_.indices.data() + static_cast<size_t>(y) * picture_.stride;
        uint8_t* to = wide.data() + static_cast<size_t>(y) * stride;
        std::memcpy(to, from, lead);
        for (int x = 0; x < width_; ++x)
            to[lead + x] =
                static_cast<uint8_t>(x % 2 ? from[lead + x / 2] & 15 : from[lead + x / 2] >> 4);
    }
    picture_.indices = std::move(wide);
    picture_.stride = stride;
    picture_.bitDepth = 8;
}

bool PalettePngRows::AddRows(const uint8_t* rows, size_t stride, int count,
                             const Palette& palette) {
    if (failed_ || count < 0 || count > height_ - added_) {
        failed_ = true;
        return false;
    }
    if (!PackRows(rows, stride, added_, count)) {
        if (!MapNewEntries(rows, stride, count, palette)) {
            failed_ = true;
            return false;
        }
        if (picture_.bitDepth == 4 && picture_.palette.size() > 16) Widen();
        PackRows(rows, stride, added_, count);
    }
    added_ += count;
    return true;
}

void PalettePngRows::Narrow() {
    const size_t colours = picture_.palette.size();
    if (picture_.bitDepth != 4 || colours > 4) return;
    const int depth = colours <= 2 ? 1 : 2;
    const int perByte = 8 / depth;
    const size_t lead = picture_.lead;
    const size_t stride = PackedStride(width_, depth, lead);
    // In place from the top: a narrow row never reaches past the wide bytes it is made of.
    for (int y = 0; y < height_; ++y) {
        const uint8_t* from =
            picture_.indices.data() + static_cast<size_t>(y) * picture_.stride + lead;
        uint8_t* to = picture_.indices.data() + static_cast<size_t>(y) * stride;
        if (lead) *to++ = 0;
        for (int b = 0; b * perByte < width_; ++b) {
            unsigned packed = 0;
            for (int k = 0; k < perByte; ++k) {
                const int x = b * perByte + k;
                const unsigned v =
                    x < width_ ? (x % 2 ? from[x / 2] & 15u : from[x / 2] >> 4u) : 0u;
                packed = packed << depth | v;
            }
            to[b] = static_cast<uint8_t>(packed);
        }
    }
    picture_.bitDepth = depth;
    picture_.stride = stride;
}

PngBuffer PalettePngRows::Finish() {
    if (failed_ || added_ != height_ || picture_.palette.empty()) return {};
    failed_ = true;  // once only
    Narrow();
    if (PngCodecWritesPalettes()) return EncodePalettePng(width_, height_, picture_);
    const PixelImagePtr rgb = ExpandPalettePicture(width_, height_, picture_);
    if (!rgb) return {};
    const std::vector<uint8_t> png = EncodePng(*rgb, PngFormat::Opaque);
    return PngBuffer(png.begin(), png.end());
}

PixelImagePtr ExpandPalettePicture(int width, int height, const PngPalettePicture& picture) {
    PixelImagePtr image = CreatePixelImage(width, height);
    if (!image || picture.palette.empty() ||
        picture.indices.size() < picture.stride * static_cast<size_t>(height))
        return nullptr;
    const int depth = picture.bitDepth, perByte = 8 / depth, mask = (1 << depth) - 1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = picture.indices.data() + size_t(y) * picture.stride + picture.lead;
        uint8_t* to = image->Data() + size_t(y) * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width; ++x, to += 4) {
            const int shift = 8 - depth * (x % perByte + 1);
            size_t index = (row[x / perByte] >> shift) & mask;
            if (index >= picture.palette.size()) index = 0;
            std::memcpy(to, picture.palette[index].data(), 3);
            to[3] = 255;
        }
    }
    return image;
}

}  // namespace kelvarn
