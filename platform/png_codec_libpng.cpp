// The PNG codec over libpng. libpng reports errors by longjmp, so every C++ object that
// must outlive a failure (the picture, the row tables) belongs to the caller of the
// function that holds the setjmp, and is released the normal way.
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "platform/png_codec.h"
#include "platform/png_deflate.h"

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

struct WriteState {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_uint_32 width = 0, height = 0;
    const PixelImage* image = nullptr;  // the RGBA rows
    PngFormat format = PngFormat::Rgba;
    std::vector<png_bytep> rows;
};

bool WritePngFrom(WriteState* state) {
    png_structp png = state->png;
    png_infop info = state->info;
    if (setjmp(png_jmpbuf(png))) return false;

    png_init_io(png, state->file);
    const png_uint_32 width = state->width, height = state->height;
    const uint8_t* data = state->image->Data();
    const size_t stride = static_cast<size_t>(width) * 4;
    state->rows.resize(height);

    if (state->format == PngFormat::Rgba) {
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    } else {
        // The opaque form with more than 256 colours: fast compression, filtered with Sub.
        png_set_compression_level(png, Z_BEST_SPEED);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    }
    png_write_info(png, info);
    if (state->format == PngFormat::Opaque)
        png_set_filler(png, 0, PNG_FILLER_AFTER);  // rows are RGBA; the A byte is dropped
    for (png_uint_32 y = 0; y < height; ++y)
        state->rows[y] = const_cast<png_bytep>(data + y * stride);
    png_write_image(png, state->rows.data());
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

PixelImagePtr DecodePng(FILE* file, size_t fileSize) {
    if (!file) return nullptr;
    ReadState state;
    state.file = file;
    state.fileSize = fileSize;
    bool ok = false;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    if (state.png) state.info = png_create_info_struct(state.png);
    if (state.info) ok = ReadPngInto(&state);
    png_destroy_read_struct(&state.png, &state.info, nullptr);
    return ok ? state.image : nullptr;
}

PixelImagePtr DecodePngMemory(const void* data, size_t size) {
    FILE* file = fmemopen(const_cast<void*>(data), size, "rb");
    PixelImagePtr image = DecodePng(file, size);
    if (file) std::fclose(file);
    return image;
}

bool PngCodecWritesPalettes() {
    return true;
}

size_t PngCodecRowLead() {
    return 1;  // the filter byte: the rows are deflated as they stand
}

namespace {

bool Encode(WriteState& state) {
    bool ok = false;
    state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    if (state.png) state.info = png_create_info_struct(state.png);
    if (state.info) ok = WritePngFrom(&state);
    png_destroy_write_struct(&state.png, &state.info);
    return ok;
}

}  // namespace

bool EncodePng(FILE* file, const PixelImage& image, PngFormat format) {
    if (!file) return false;
    WriteState state;
    state.file = file;
    state.width = static_cast<png_uint_32>(image.Width());
    state.height = static_cast<png_uint_32>(image.Height());
    state.image = &image;
    state.format = format;
    return Encode(state);
}

PngBuffer EncodePalettePng(int width, int height, const PngPalettePicture& picture) {
    // Made without libpng: its rows go through zlib, which takes several times longer
    // than libdeflate for these pictures.
    return DeflatedPalettePng(width, height, picture);
}

}  // namespace kelvarn
