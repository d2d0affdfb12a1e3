// PNG writing and reading back through the codec of the build (libpng, or Windows Imaging
// Component), on every system: exact RGBA, the opaque form below and above 256 colours,
// names beyond ASCII, and files that are no PNG.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/png_io.h"
#include "tools/testkit/temp_folder.h"

namespace kelvarn {
namespace {

// Colours a pixel i of 0xAARRGGBB: RGB cycling through the given number of values, alpha
// through all 256 (alpha 0 included, whose RGB the RGBA form keeps).
PixelImagePtr Picture(int colours) {
    auto image = CreatePixelImage(41, 23);
    for (int i = 0; i < 41 * 23; ++i) {
        const uint32_t rgb = (uint32_t(i % colours) * 0x030507u + 0x102030u) & 0xFFFFFF;
        image->WritePixel(i % 41, i / 41, (uint32_t(i * 11) & 0xFF) << 24 | rgb);
    }
    return image;
}

std::vector<uint32_t> Pixels(const PixelImage& image, bool opaque) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            pixels.push_back(image.ReadPixel(x, y) | (opaque ? 0xFF000000u : 0u));
    return pixels;
}

class PngRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testkit::MakeTempFolder("kelvarn-png");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A path in the folder, as the program's path text (UTF-8 bytes as characters).
    Text PathOf(const std::string& utf8Name) const {
        const std::u8string base = dir_.u8string();
        return TextFromBytes(std::string(base.begin(), base.end()) + "/" + utf8Name);
    }
    std::filesystem::path dir_;
};

TEST_F(PngRoundTrip, RgbaKeepsEveryByte) {
    auto image = Picture(500);
    const Text path = PathOf("rgba.png");
    ASSERT_TRUE(WritePng(*image, path, PngFormat::Rgba));
    PixelImagePtr back = ReadPng(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Pixels(*back, false), Pixels(*image, false));
}

TEST_F(PngRoundTrip, OpaqueFormKeepsTheColoursAtAnyCount) {
    // 1, 2, 4 and 8 bits of index, and RGB beyond 256 colours.
    for (int colours : {1, 3, 16, 200, 256, 257, 900}) {
        SCOPED_TRACE(colours);
        auto image = Picture(colours);
        const Text path = PathOf("opaque.png");
        ASSERT_TRUE(WritePng(*image, path, PngFormat::Opaque));
        PixelImagePtr back = ReadPng(path);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(Pixels(*back, false), Pixels(*image, true));
    }
}

TEST_F(PngRoundTrip, NamesBeyondAsciiAreWrittenAndRead) {
    const Text path = PathOf("caf\xC3\xA9 \xD0\x96.png");
    ASSERT_TRUE(WritePng(*Picture(7), path));
    EXPECT_NE(ReadPng(path), nullptr);
    // Under that name, not under the ANSI code page's reading of its bytes.
    const std::string utf8 = "caf\xC3\xA9 \xD0\x96.png";
    EXPECT_TRUE(std::filesystem::exists(dir_ / std::u8string(utf8.begin(), utf8.end())));
}

TEST_F(PngRoundTrip, FilesThatAreNoPngReadAsNull) {
    const Text good = PathOf("good.png");
    ASSERT_TRUE(WritePng(*Picture(50), good));
    std::ifstream in(dir_ / "good.png", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string cases[] = {"", bytes.substr(0, 8), bytes.substr(0, 40),
                                 bytes.substr(0, bytes.size() / 2), std::string(300, 'B')};
    for (const std::string& damaged : cases) {
        SCOPED_TRACE(damaged.size());
        std::ofstream(dir_ / "damaged.png", std::ios::binary) << damaged;
        EXPECT_EQ(ReadPng(PathOf("damaged.png")), nullptr);
        EXPECT_EQ(ReadPngMemory(damaged.data(), damaged.size()), nullptr);
    }
    EXPECT_EQ(ReadPng(PathOf("missing.png")), nullptr);
    EXPECT_EQ(ReadPng(PathOf("")), nullptr);  // the folder
    EXPECT_FALSE(WritePng(*Picture(2), PathOf("no/such/folder.png")));
}

}  // namespace
}  // namespace kelvarn
