// PNG reading and writing through libpng. libpng reports errors by longjmp, so every
// C++ object that must outlive a failure (the picture, the row tables) belongs to the
// caller of the function that holds the setjmp, and is released the normal way.
#include "platform/png_io.h"

#include <png.h>
#include <sys/stat.h>
#include <zlib.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/output_file.h"

namespace kelvarn {

namespace {

// Damaged files are an expected input: errors end the operation quietly, warnings
// are dropped.
void QuietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void QuietWarning(png_structp, png_const_charp) {}

struct ReadState {
    FILE* file = nullptr;
    size_t fileSize = 0;  // bytes of the whole PNG
    png_structp png = nullptr;
    png_infop info = nullptr;
    PixelImagePtr image;
    std::vector<png_bytep> rows;
};

// Reads the whole picture into state.image; false on any error (state.image may then
// hold a partly read picture, which the caller drops).
bool ReadPngInto(ReadState* state) {
    png_structp png = state->png;
    png_infop info = state->info;
    if (setjmp(png_jmpbuf(png))) return false;

    png_init_io(png, state->file);
    // Sizes are checked by libpng while it reads the header, before anything is
    // allocated for the picture; ancillary chunks get a small memory budget.
    png_set_user_limits(png, kMaxPixelImageSide, kMaxPixelImageSide);
    png_set_chunk_malloc_max(png, 8u << 20);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    // The picture allocated below has 4 bytes a pixel, whatever the file's bit depth.
    if (!FitsPixelImage(width, height)) return false;
    // Deflate packs at most 1032 bytes into one (a 258-byte match in two bits), so a
    // file too short to hold its rows is refused before the picture is allocated; a
    // few hundred damaged bytes cannot claim gigabytes.
    const double rawBytes = double(height) * (double(png_get_rowbytes(png, info)) + 1);
    if (rawBytes > double(state->fileSize) * 1032.0) return false;

    // Everything becomes 8-bit R, G, B, A.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) return false;

    state->image = CreatePixelImage(static_cast<int>(width), static_cast<int>(height));
    if (!state->image) return false;
    state->rows.resize(height);
    const size_t stride = static_cast<size_t>(width) * 4;
    for (png_uint_32 y = 0; y < height; ++y) state->rows[y] = state->image->Data() + y * stride;
    png_read_image(png, state->rows.data());
    png_read_end(png, nullptr);
    return true;
}

// Reads the PNG of an open file of that many bytes and closes the file.
PixelImagePtr ReadPngFile(FILE* file, size_t fileSize) {
    if (!file) return nullptr;
    ReadState state;
    state.file = file;
    state.fileSize = fileSize;
    bool ok = false;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    if (state.png) state.info = png_create_info_struct(state.png);
    if (state.info) ok = ReadPngInto(&state);
    png_destroy_read_struct(&state.png, &state.info, nullptr);
    std::fclose(file);
    return ok ? state.image : nullptr;
}

}  // namespace

PixelImagePtr ReadPng(const Text& path) {
    FILE* file = std::fopen(BytesFromText(path).c_str(), "rb");
    struct stat info;
    if (!file) return nullptr;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return ReadPngFile(file, static_cast<size_t>(info.st_size));
}

PixelImagePtr ReadPngMemory(const void* data, size_t size) {
    if (!data || size == 0) return nullptr;
    return ReadPngFile(fmemopen(const_cast<void*>(data), size, "rb"), size);
}

namespace {

// The picture as indexed colour: a palette of its distinct RGB values in order of
// first appearance and the rows of indices, packed to the fewest bits per pixel the
// palette allows (1, 2, 4 or 8; less data for zlib). Found is false when there are
// more than 256 colours.
struct IndexedPicture {
    bool found = false;
    std::vector<png_color> palette;
    std::vector<uint8_t> indices;
    int bitDepth = 8;
    size_t stride = 0;  // bytes per row of indices
};

// Packs rows of one index byte per pixel into bitDepth bits per pixel, leftmost pixel
// in the high bits, each row starting on a byte. In place: no packed byte lands after
// the bytes it is made from.
template <int kDepth>
void PackRows(uint8_t* data, int width, int height, size_t stride) {
    constexpr int kPerByte = 8 / kDepth;
    const int whole = width / kPerByte;  // bytes made of kPerByte pixels
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = data + static_cast<size_t>(y) * width;
        uint8_t* to = data + static_cast<size_t>(y) * stride;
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
    }
}

void PackIndices(IndexedPicture& picture, int width, int height) {
    const size_t count = picture.palette.size();
    picture.bitDepth = count <= 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8;
    picture.stride = (static_cast<size_t>(width) * picture.bitDepth + 7) / 8;
    uint8_t* data = picture.indices.data();
    switch (picture.bitDepth) {
        case 1:
            PackRows<1>(data, width, height, picture.stride);
            break;
        case 2:
            PackRows<2>(data, width, height, picture.stride);
            break;
        case 4:
            PackRows<4>(data, width, height, picture.stride);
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

struct WriteState {
    std::vector<uint8_t>* bytes = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    const PixelImage* image = nullptr;
    PngFormat format = PngFormat::Rgba;
    IndexedPicture indexed;
    std::vector<png_bytep> rows;
};

void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + size);
}
void NoFlush(png_structp) {}

bool WritePngFrom(WriteState* state) {
    png_structp png = state->png;
    png_infop info = state->info;
    if (setjmp(png_jmpbuf(png))) return false;

    png_set_write_fn(png, state->bytes, AppendBytes, NoFlush);
    const PixelImage& image = *state->image;
    const auto width = static_cast<png_uint_32>(image.Width());
    const auto height = static_cast<png_uint_32>(image.Height());
    const uint8_t* data = image.Data();
    size_t stride = static_cast<size_t>(width) * 4;
    state->rows.resize(height);

    if (state->format == PngFormat::Rgba) {
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    } else {
        // The opaque form is the output of whole-level renders: fast compression, and
        // filtering only where it pays (none for indices, Sub for RGB).
        png_set_compression_level(png, Z_BEST_SPEED);
        if (state->indexed.found) {
            png_set_IHDR(png, info, width, height, state->indexed.bitDepth, PNG_COLOR_TYPE_PALETTE,
                         PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_set_PLTE(png, info, state->indexed.palette.data(),
                         static_cast<int>(state->indexed.palette.size()));
            png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
            data = state->indexed.indices.data();
            stride = state->indexed.stride;
        } else {
            png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                         PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        }
    }
    png_write_info(png, info);
    if (state->format == PngFormat::Opaque && !state->indexed.found)
        png_set_filler(png, 0, PNG_FILLER_AFTER);  // rows are RGBA; the A byte is dropped
    for (png_uint_32 y = 0; y < height; ++y)
        state->rows[y] = const_cast<png_bytep>(data + y * stride);
    png_write_image(png, state->rows.data());
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const PixelImage& image, PngFormat format) {
    std::vector<uint8_t> bytes;
    if (image.Width() <= 0 || image.Height() <= 0) return bytes;
    WriteState state;
    state.bytes = &bytes;
    state.image = &image;
    state.format = format;
    if (format == PngFormat::Opaque) state.indexed = IndexColours(image);
    bool ok = false;
    state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    if (state.png) state.info = png_create_info_struct(state.png);
    if (state.info) ok = WritePngFrom(&state);
    png_destroy_write_struct(&state.png, &state.info);
    if (!ok) bytes.clear();
    return bytes;
}

bool WritePng(const PixelImage& image, const Text& path, PngFormat format) {
    const std::vector<uint8_t> bytes = EncodePng(image, format);
    if (bytes.empty()) return false;
    std::string error;
    std::unique_ptr<OutputFile> out = OutputFile::Open(BytesFromText(path), error);
    return out && out->Write(bytes.data(), bytes.size()) && out->Commit();
}

}  // namespace kelvarn
