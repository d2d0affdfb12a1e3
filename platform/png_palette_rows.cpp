// Rows of palette indices packed for a PNG as they come, and palette pictures expanded.
#include "platform/png_palette_rows.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <tmmintrin.h>
#endif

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
    // Written whole as the rows come: in large pages from 4 MiB on, so a picture of nearly
    // 4 MiB (a 180 x 180 level at 4 bits) takes two of them, not a thousand small ones.
    const size_t size = picture_.stride * static_cast<size_t>(height);
    picture_.indices.reserve(WholeLargePages(size));
    picture_.indices.resize(size);
}

namespace {

// One row of width entries packed to 4 bits a pixel through map (PNG entries below 16);
// false when an entry has none (kUnmapped).
bool PackNibbles(const uint8_t* from, uint8_t* to, int width, const uint16_t* map) {
    unsigned seen = 0;  // every packed value ORed: kUnmapped's bit shows an entry without one
    const int pairs = width / 2;
    for (int b = 0; b < pairs; ++b) {
        const unsigned v = static_cast<unsigned>(map[from[2 * b]]) << 4 | map[from[2 * b + 1]];
        seen |= v;
        to[b] = static_cast<uint8_t>(v);
    }
    if (width % 2) {
        const unsigned v = static_cast<unsigned>(map[from[width - 1]]) << 4;
        seen |= v;
        to[pairs] = static_cast<uint8_t>(v);
    }
    return (seen >> 8) == 0;
}

#if defined(__x86_64__) || defined(__i386__)
// One CPUID (leaf 1, ECX bit 9), asked for when the first rows are packed: no start-up
// work in every process, as __builtin_cpu_supports would bring.
bool HasSsse3() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_SSSE3) != 0;
}

// The PNG entries of 16 entries below 32, from two tables of 16 (pshufb), in 16-bit lanes
// of two pixels each: lane k the byte of pixels 2k and 2k + 1. The entries are ORed into
// beyond (32 or more shows there) and the PNG entries into seen (bit 7: none).
__attribute__((target("ssse3"))) inline __m128i LookUpPairs(__m128i v, __m128i lowTable,
                                                            __m128i highTable, __m128i& beyond,
                                                            __m128i& seen) {
    const __m128i bit4 = _mm_set1_epi8(0x10);
    beyond = _mm_or_si128(beyond, v);
    const __m128i fromHigh = _mm_cmpeq_epi8(_mm_and_si128(v, bit4), bit4);
    const __m128i r = _mm_or_si128(_mm_andnot_si128(fromHigh, _mm_shuffle_epi8(lowTable, v)),
                                   _mm_and_si128(fromHigh, _mm_shuffle_epi8(highTable, v)));
    seen = _mm_or_si128(seen, r);
    return _mm_or_si128(_mm_slli_epi16(_mm_and_si128(r, _mm_set1_epi16(0x00FF)), 4),
                        _mm_srli_epi16(r, 8));
}

// PackNibbles with SSSE3, 32 pixels a step, for rows of entries below 32; a row with an
// entry of 32 or more is packed by PackNibbles.
__attribute__((target("ssse3"))) bool PackNibblesSsse3(const uint8_t* from, uint8_t* to, int width,
                                                       const uint16_t* map) {
    alignas(16) uint8_t low[16], high[16];
    for (int i = 0; i < 16; ++i) {
        low[i] = static_cast<uint8_t>(map[i] > 15 ? 0x80 : map[i]);
        high[i] = static_cast<uint8_t>(map[16 + i] > 15 ? 0x80 : map[16 + i]);
    }
    const __m128i lowTable = _mm_load_si128(reinterpret_cast<const __m128i*>(low));
    const __m128i highTable = _mm_load_si128(reinterpret_cast<const __m128i*>(high));
    __m128i beyond = _mm_setzero_si128(), seen = _mm_setzero_si128();
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        const __m128i a = LookUpPairs(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x)),
                                      lowTable, highTable, beyond, seen);
        const __m128i b =
            LookUpPairs(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x + 16)), lowTable,
                        highTable, beyond, seen);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x / 2), _mm_packus_epi16(a, b));
    }
    const __m128i over31 = _mm_and_si128(beyond, _mm_set1_epi8(static_cast<char>(0xE0)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(over31, _mm_setzero_si128())) != 0xFFFF)
        return PackNibbles(from, to, width, map);
    if (_mm_movemask_epi8(seen) != 0) return false;
    return PackNibbles(from + x, to + x / 2, width - x, map);
}
#endif

}  // namespace

bool PalettePngRows::PackRows(const uint8_t* rows, size_t stride, int first, int count) {
#if defined(__x86_64__) || defined(__i386__)
    static const bool ssse3 = HasSsse3();
#endif
    const size_t lead = picture_.lead;
    bool mapped = true;
    for (int r = 0; r < count && mapped; ++r) {
        const uint8_t* from = rows + static_cast<size_t>(r) * stride;
        uint8_t* to = picture_.indices.data() + static_cast<size_t>(first + r) * picture_.stride;
        if (lead) *to++ = 0;  // filter type None
        if (picture_.bitDepth == 8) {
            unsigned seen = 0;
            for (int x = 0; x < width_; ++x) {
                const unsigned v = map_[from[x]];
                seen |= v;
                to[x] = static_cast<uint8_t>(v);
            }
            mapped = (seen >> 8) == 0;
            continue;
        }
#if defined(__x86_64__) || defined(__i386__)
        if (ssse3) {
            mapped = PackNibblesSsse3(from, to, width_, map_);
            continue;
        }
#endif
        mapped = PackNibbles(from, to, width_, map_);
    }
    return mapped;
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
