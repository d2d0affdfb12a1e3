// PNG files through the web build's stb codec: written pictures read back byte for byte,
// the opaque form without alpha, and damaged or oversized files refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/png_io.h"

namespace kelvarn {
namespace {

// The names sit directly in /tmp, so each test picks its own and removes its file once the checks
// are done.
std::string TempPath(const std::string& name) {
    return "/tmp/kelvarn-stb-" + name;
}

// A file that can't be opened gives an empty vector, so a later at() throws instead of reading
// past the end.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Every pixel different, alpha 0 on every third one (its RGB must survive).
PixelImagePtr Picture() {
    auto image = CreatePixelImage(37, 23);
    // Each channel stays within its byte: x * 7 reaches 252, y * 11 reaches 242 and x ^ y stays
    // below 64. Pixel (3, 0) has 3 % 3 == 0, so it is 0x00150003.
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            image->WritePixel(x, y,
                              ((x + y) % 3 == 0 ? 0u : 0xFF000000u) | uint32_t(x * 7) << 16 |
                                  uint32_t(y * 11) << 8 | uint32_t(x ^ y));
    return image;
}

TEST(StbPng, RgbaPicturesReadBackByteForByte) {
    const std::string path = TempPath("rgba.png");
    auto image = Picture();
    ASSERT_TRUE(WritePng(*image, TextFromBytes(path), PngFormat::Rgba));
    PixelImagePtr back = ReadPng(TextFromBytes(path));
    ASSERT_NE(back, nullptr);
    // The size must be settled first, because the comparison below takes 37 * 23 * 4 = 3404 bytes
    // from each picture whatever its real size.
    ASSERT_EQ(back->Width(), 37);
    ASSERT_EQ(back->Height(), 23);
    EXPECT_EQ(std::vector<uint8_t>(back->Data(), back->Data() + 37 * 23 * 4),
              std::vector<uint8_t>(image->Data(), image->Data() + 37 * 23 * 4));
    const std::vector<uint8_t> bytes = FileBytes(path);
    PixelImagePtr fromMemory = ReadPngMemory(bytes.data(), bytes.size());
    ASSERT_NE(fromMemory, nullptr);
    // This pixel has alpha 0 but RGB 0x150003, so a reader that clears or premultiplies
    // transparent pixels fails here.
    EXPECT_EQ(fromMemory->ReadPixel(3, 0), image->ReadPixel(3, 0));
    std::remove(path.c_str());
}

TEST(StbPng, OpaqueFormIsRgbWithoutAlpha) {
    const std::string path = TempPath("opaque.png");
    auto image = Picture();
    ASSERT_TRUE(WritePng(*image, TextFromBytes(path), PngFormat::Opaque));
    // Offset 25 is 8 signature bytes, 4 of chunk length, 4 of chunk type, 4 each of width and
    // height, and 1 of bit depth.
    EXPECT_EQ(FileBytes(path).at(25), 2);  // IHDR colour type: RGB
    PixelImagePtr back = ReadPng(TextFromBytes(path));
    ASSERT_NE(back, nullptr);
    // Alpha is dropped, not blended: 0x00150003 at (3, 0) must come back as 0xFF150003.
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            ASSERT_EQ(back->ReadPixel(x, y), image->ReadPixel(x, y) | 0xFF000000u) << x << "," << y;
    std::remove(path.c_str());
}

// A PNG header (signature and IHDR, CRC left 0) of that size, 8-bit RGBA.
std::vector<uint8_t> Header(uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', 13,  10,  26,  10,
                                  0,    0,   0,   13,  'I', 'H', 'D', 'R'};
    // PNG stores numbers with the high byte first: 16000 becomes 00 00 3E 80.
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(value >> shift));
    // Bit depth 8, colour type 6, three zero method bytes, then the four CRC bytes, which makes 33
    // bytes in all.
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return bytes;
}

TEST(StbPng, DamagedOrOversizedFilesReadAsNull) {
    const std::string goodPath = TempPath("good.png");
    ASSERT_TRUE(WritePng(*Picture(), TextFromBytes(goodPath), PngFormat::Rgba));
    const std::vector<uint8_t> good = FileBytes(goodPath);
    std::remove(goodPath.c_str());
    // n must not exceed good.size(). Cutting at 20 keeps the width and loses the height.
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
    std::vector<uint8_t> huge = Header(kMaxPixelImageSide + 1, 1);
    huge.resize(huge.size() + 4000, 0);
    // Its 256,000,000 pixels also exceed kMaxPixelImagePixels, though each side alone is 16000.
    std::vector<uint8_t> claimsTooMuch = Header(16000, 16000);  // 1 GB of pixels in 200 bytes
    claimsTooMuch.resize(200, 0);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"signature only", cut(8)},
        {"cut inside the header", cut(20)},
        {"cut inside the image data", cut(good.size() / 2)},
        {"not a PNG", std::vector<uint8_t>(200, 0x42)},
        {"wider than the limit", huge},
        {"far more pixels than the file can hold", claimsTooMuch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadPngMemory(c.bytes.data(), c.bytes.size()), nullptr);
    }
    // No test here writes this name, so the read meets an absent file.
    EXPECT_EQ(ReadPng(u"/tmp/kelvarn-stb-missing.png"), nullptr);
}

}  // namespace
}  // namespace kelvarn
