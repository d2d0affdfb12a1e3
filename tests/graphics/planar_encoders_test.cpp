// The planar encoders: plane bytes under both palettes, mask bytes from alpha, failures
// shown or silent, and round trips through the matching decoders.
#include "graphics/planar_encoders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <random>
#include <string>

#include "graphics/palette.h"
#include "graphics/planar_decoders.h"
#include "platform/message_box.h"
#include "tools/testkit/archive_writer.h"

namespace kelvarn {
namespace {

using testkit::Bytes;
using testkit::Contents;

// Fills the picture row by row: entry i goes to x = i % width, y = i / width. The width must be
// positive and the pixel count a multiple of it, since the height is a whole-number division and a
// partial last row would have no place.
PixelImagePtr ImageOf(int width, const std::vector<uint32_t>& pixels) {
    PixelImagePtr image = CreatePixelImage(width, int(pixels.size()) / width);
    for (size_t i = 0; i < pixels.size(); ++i)
        image->WritePixel(int(i) % width, int(i) / width, pixels[i]);
    return image;
}

// GoogleTest makes a new fixture for each test, so messages starts empty and a count of shown
// entries belongs to that test alone. The helpers encode into a fresh memory stream and return the
// bytes; the encoders' return value is not used, so failures are observed through messages or a
// missing file.
class EncoderTest : public ::testing::Test {
protected:
    // Runs after every test, though few create the file. With the error code overload a missing
    // file does not throw. Removing it matters because the tests in a process share one path, and
    // some check that nothing exists there.
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }

    Bytes Planes(const PixelImagePtr& image, const Palette& palette = DefaultPalette()) {
        MemoryStreamPtr out = CreateMemoryStream(4096);
        EncodePlanes(image, out, palette, *messages);
        return Contents(out);
    }
    // Always uses the default palette, so the expected bytes of the interleaved tests depend only
    // on pixels and options.
    Bytes Interleaved(const PixelImagePtr& image, uint8_t options) {
        MemoryStreamPtr out = CreateMemoryStream(4096);
        EncodeInterleavedPlanes(image, options, out, DefaultPalette(), *messages);
        return Contents(out);
    }

    // Passed to the encoders in place of a real message box. Each entry in shown holds the text
    // and a flag that is true for errors.
    std::shared_ptr<RecordingMessageBox> messages = std::make_shared<RecordingMessageBox>();
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kelvarn-encoder-" + std::to_string(::getpid()) + ".bin"))
                                 .string();
};

// Blue is number 1 in the default palette, which sets plane 0, and number 8 in the game palette,
// which sets plane 3. The colour is the same; only the plane that carries it moves.
TEST_F(EncoderTest, BluePixelsUnderBothPalettes) {
    PixelImagePtr blue = ImageOf(8, std::vector<uint32_t>(8, 0xFF0000AA));
    EXPECT_EQ(Planes(blue), Bytes({0xFF, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Planes(blue, GamePalette()), Bytes({0x00, 0x00, 0x00, 0xFF}));
    EXPECT_TRUE(messages->shown.empty());
}

// A plane is 2 bytes x 2 rows = 4 bytes. Number 12 is 8 + 4, so the first byte of planes 2 and 3
// is 0xFF. Entry 31 is x = 15 in row 1, the lowest bit of the last byte, and number 2 puts it in
// plane 1.
TEST_F(EncoderTest, PlanesFollowEachOtherWholeAndLeftmostPixelIsBitSeven) {
    // 16 x 2 pixels: row 0 is light red (12) then black; row 1 is green (2) at x = 15.
    std::vector<uint32_t> pixels(32, 0xFF000000);
    for (int x = 0; x < 8; ++x) pixels[size_t(x)] = 0xFFFF5555;
    pixels[31] = 0xFF00AA00;
    EXPECT_EQ(Planes(ImageOf(16, pixels)), Bytes({0, 0, 0, 0,        // bit 0
                                                  0, 0, 0, 0x01,     // bit 1
                                                  0xFF, 0, 0, 0,     // bit 2
                                                  0xFF, 0, 0, 0}));  // bit 3
}

// The numbers are 0, 1, 1 and then zeros, so only bits 6 and 5 of plane 0 are set: 0x60. Had the
// tie gone to blue, the byte would be 0xE0.
TEST_F(EncoderTest, AlphaAndTiesDoNotChangeTheColourNumber) {
    // 0x000055 lies 85 from black and 85 from blue: the lower number wins. Alpha 0 and a
    // different alpha on the same colour give the same number.
    PixelImagePtr image = ImageOf(8, {0xFF000055, 0x000000AA, 0x7F0000AA, 0, 0, 0, 0, 0});
    EXPECT_EQ(Planes(image), Bytes({0x60, 0, 0, 0}));
}

struct MaskCase {
    const char* name;
    uint8_t options;
    Bytes bytes;
};
void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.name;
}

class InterleavedMaskTest : public EncoderTest, public ::testing::WithParamInterface<MaskCase> {};

// Pixels 0..3 white with alpha 0xFF, 0x80, 0xFF, 0x80; pixels 4..7 white with alpha 0,
// 0x7F, 0, 0x7F.
TEST_P(InterleavedMaskTest, MaskByteFromAlpha) {
    // Alpha 0x80 and 0x7F sit on either side of the limit: 0x80 and above sets the mask bit,
    // anything lower clears it. That gives 0xF0. White is number 15, so all four plane bytes are
    // 0xFF whatever the alpha.
    PixelImagePtr image = ImageOf(8, {0xFFFFFFFF, 0x80FFFFFF, 0xFFFFFFFF, 0x80FFFFFF, 0x00FFFFFF,
                                      0x7FFFFFFF, 0x00FFFFFF, 0x7FFFFFFF});
    EXPECT_EQ(Interleaved(image, GetParam().options), GetParam().bytes);
}

// Every option value here other than 0 puts a mask byte in front of the planes, even without the
// Masked bit. Bit 2 flips it from 0xF0 to 0x0F, and bit 4 leaves the alpha-based mask as it is.
INSTANTIATE_TEST_SUITE_P(
    Options, InterleavedMaskTest,
    ::testing::Values(MaskCase{"NoMask", 0, {0xFF, 0xFF, 0xFF, 0xFF}},
                      MaskCase{"Masked", 1, {0xF0, 0xFF, 0xFF, 0xFF, 0xFF}},
                      MaskCase{"MaskedInverted", 3, {0x0F, 0xFF, 0xFF, 0xFF, 0xFF}},
                      MaskCase{"InvertOnlyStillWritesMask", 2, {0x0F, 0xFF, 0xFF, 0xFF, 0xFF}},
                      MaskCase{"OpaqueWritesMask", 4, {0xF0, 0xFF, 0xFF, 0xFF, 0xFF}}),
    [](const auto& info) { return std::string(info.param.name); });

// Groups are four bytes here, numbered along the row and then down. Pixel 8 is in group 1, bytes 4
// to 7, and blue sets its plane 0 at byte 4. Pixel 16 starts group 2, bytes 8 to 11, and red sets
// its plane 2 at byte 10.
TEST_F(EncoderTest, InterleavedGroupsRunAlongRows) {
    // 16 x 2: each group's bytes follow the group, row 0 before row 1.
    std::vector<uint32_t> pixels(32, 0xFF000000);
    pixels[8] = 0xFF0000AA;   // row 0, group 1, pixel 0: blue (1)
    pixels[16] = 0xFFAA0000;  // row 1, group 0, pixel 0: red (4)
    EXPECT_EQ(Interleaved(ImageOf(16, pixels), 0),
              Bytes({0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0}));
}

// Twelve pixels do not fill whole bytes, so both encoders refuse the picture before creating the
// output file. They differ in reporting: EncodePlanes shows an error, the other shows nothing.
TEST_F(EncoderTest, WidthNotAMultipleOfEight) {
    PixelImagePtr image = CreatePixelImage(12, 2);
    EncodePlanes(image, TextFromBytes(path), DefaultPalette(), *messages);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].first, T("ERROR: /8"));
    EXPECT_TRUE(messages->shown[0].second);
    EXPECT_FALSE(std::filesystem::exists(path));

    EncodeInterleavedPlanes(image, 1, TextFromBytes(path), DefaultPalette(), *messages);
    // The same recorder serves both calls, so a count still at 1 means the second call added no
    // message.
    EXPECT_EQ(messages->shown.size(), 1u) << "the interleaved encoder stays silent";
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A null image is not reported as an error by either encoder, unlike a bad width in EncodePlanes.
TEST_F(EncoderTest, NullImageWritesAndShowsNothing) {
    EncodePlanes(nullptr, TextFromBytes(path), DefaultPalette(), *messages);
    EncodeInterleavedPlanes(nullptr, 1, TextFromBytes(path), DefaultPalette(), *messages);
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The picture is valid and the directory does not exist, so opening the target is what fails. Here
// the interleaved encoder does report, with the same text as EncodePlanes.
TEST_F(EncoderTest, UnwritableTargetIsShown) {
    PixelImagePtr image = CreatePixelImage(8, 1);
    const Text nowhere = T("/nonexistent/kelvarn/out.bin");
    EncodePlanes(image, nowhere, DefaultPalette(), *messages);
    EncodeInterleavedPlanes(image, 0, nowhere, DefaultPalette(), *messages);
    ASSERT_EQ(messages->shown.size(), 2u);
    for (const auto& [text, error] : messages->shown) {
        EXPECT_EQ(text, T("ERROR: writing output"));
        EXPECT_TRUE(error);
    }
}

TEST_F(EncoderTest, WritesAFileAtAPath) {
    EncodeInterleavedPlanes(ImageOf(8, std::vector<uint32_t>(8, 0xFFFFFFFF)), 1,
                            TextFromBytes(path), DefaultPalette(), *messages);
    // Opened again straight after the call, so the encoder must have finished writing the file by
    // the time it returns. Five bytes are one mask byte and four planes for a single group.
    PixelImagePtr back =
        DecodeInterleavedPlanes(OpenInputStream(TextFromBytes(path)), 1, 1, 1, 0, DefaultPalette());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ReadPixel(7, 0), 0xFFFFFFFF);
    EXPECT_EQ(std::filesystem::file_size(path), 5u);
}

// Random colours and alphas: decoding the encoder's output gives the picture snapped to
// the palette, with the alpha the mask rule gives.
TEST_F(EncoderTest, RoundTripsThroughTheDecoders) {
    // A fixed seed gives the same sequence on every run, so a failure can be repeated. All 32 bits
    // are random, which also spreads alpha over both sides of the 0x80 limit.
    std::mt19937 random(99);
    // The width must be a multiple of 8 for the encoders; 24 makes three groups a row.
    const int width = 24, height = 5;
    std::vector<uint32_t> pixels(size_t(width * height));
    for (uint32_t& p : pixels) p = uint32_t(random());
    PixelImagePtr image = ImageOf(width, pixels);

    for (const Palette& palette : {DefaultPalette(), GamePalette()}) {
        // Finds the palette colour the encoder should have chosen and drops its alpha, so that
        // each check below can add the alpha it expects.
        auto snapped = [&](uint32_t p) {
            return palette[NearestPaletteIndex(*ColorVectorFromInt(p), palette)] & 0x00FFFFFF;
        };
        // Option 3 inverts the mask when encoding and again when decoding, so it must give the
        // same picture as 1. Alpha 0x7F is written as a set bit and read back as transparent.
        for (uint8_t options : {0, 1, 3}) {
            MemoryStreamPtr coded = CreateMemoryStream(4096);
            EncodeInterleavedPlanes(image, options, coded, palette, *messages);
            PixelImagePtr back =
                DecodeInterleavedPlanes(coded, options, width / 8, height, 0, palette);
            ASSERT_TRUE(back);
            for (int i = 0; i < width * height; ++i) {
                const uint32_t p = pixels[size_t(i)];
                // With options 0 there is no mask to carry alpha, so every pixel comes back
                // opaque.
                const bool opaque = options == 0 || (p >> 24) >= 0x80;
                ASSERT_EQ(back->ReadPixel(i % width, i / width),
                          snapped(p) | (opaque ? 0xFF000000u : 0u))
                    << "options " << int(options) << " pixel " << i;
            }
        }
        // EncodePlanes writes no mask, so the result is decoded with options 0 and each pixel must
        // be opaque, whatever alpha went in.
        MemoryStreamPtr coded = CreateMemoryStream(4096);
        EncodePlanes(image, coded, palette, *messages);
        PixelImagePtr back = DecodePlanes(coded, 0, width / 8, height, 0, palette);
        ASSERT_TRUE(back);
        for (int i = 0; i < width * height; ++i)
            ASSERT_EQ(back->ReadPixel(i % width, i / width),
                      snapped(pixels[size_t(i)]) | 0xFF000000u);
    }
}

}  // namespace
}  // namespace kelvarn
