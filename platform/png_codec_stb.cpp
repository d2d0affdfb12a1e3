// The PNG codec over the stb headers (Debian's libstb-dev), for the web build, where
// libpng is not at hand. Reading expands every colour type to RGBA as libpng does, but
// takes the high byte of 16-bit samples instead of rounding them, and does not check
// chunk CRCs; writing gives 8-bit RGBA or RGB (no palette pictures).
#include <cstdio>
#include <cstring>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/png_codec.h"

namespace kelvarn {

static_assert(STBI_MAX_DIMENSIONS == kMaxPixelImageSide);

PixelImagePtr DecodePng(FILE* file, size_t fileSize) {
    if (!file) return nullptr;
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_file(file, &width, &height, &channels)) return nullptr;
    // stb allocates 4 bytes a pixel here, whatever the file's bit depth.
    if (!FitsPixelImage(width, height)) return nullptr;
    // Deflate packs at most 1032 bytes into one; even rows of 1-bit pixels need this
    // many, so a file too short for them is refused before anything is allocated.
    const double leastRawBytes = double(height) * (double((width + 7) / 8) + 1);
    if (leastRawBytes > double(fileSize) * 1032.0) return nullptr;
    stbi_uc* pixels = stbi_load_from_file(file, &width, &height, &channels, 4);
    if (!pixels) return nullptr;
    PixelImagePtr image = CreatePixelImage(width, height);
    if (image) std::memcpy(image->Data(), pixels, static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return image;
}

PixelImagePtr DecodePngMemory(const void* data, size_t size) {
    FILE* file = fmemopen(const_cast<void*>(data), size, "rb");
    PixelImagePtr image = DecodePng(file, size);
    if (file) std::fclose(file);
    return image;
}

bool PngCodecWritesPalettes() {
    return false;
}

size_t PngCodecRowLead() {
    return 0;
}

namespace {

struct FileSink {
    FILE* file;
    bool ok = true;
};

void WriteToFile(void* context, void* data, int size) {
    auto* sink = static_cast<FileSink*>(context);
    if (size > 0 &&
        std::fwrite(data, 1, static_cast<size_t>(size), sink->file) != static_cast<size_t>(size))
        sink->ok = false;
}

}  // namespace

bool EncodePng(FILE* file, const PixelImage& image, PngFormat format) {
    if (!file || image.Width() <= 0 || image.Height() <= 0) return false;
    FileSink sink{file};
    const int width = image.Width(), height = image.Height();
    int written = 0;
    if (format == PngFormat::Rgba) {
        written =
            stbi_write_png_to_func(WriteToFile, &sink, width, height, 4, image.Data(), width * 4);
    } else {
        std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
        const uint8_t* from = image.Data();
        for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i)
            std::memcpy(&rgb[i * 3], from + i * 4, 3);
        written =
            stbi_write_png_to_func(WriteToFile, &sink, width, height, 3, rgb.data(), width * 3);
    }
    return written != 0 && sink.ok;
}

// Never asked for: PngCodecWritesPalettes is false.
PngBuffer EncodePalettePng(int, int, const PngPalettePicture&) {
    return {};
}

}  // namespace kelvarn
