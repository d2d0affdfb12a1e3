// The general commands of the kelvarn tool run as a user runs them: run-length codings,
// planar decode and encode, PIC files, picture archives and run-length coded pictures.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "archive/memory_stream.h"
#include "archive/rle_streams.h"
#include "graphics/palette.h"
#include "graphics/picture_files.h"
#include "graphics/planar_decoders.h"
#include "platform/png_io.h"
#include "tests/platform/pixel_checks.h"
#include "tests/tools/run_tool.h"
#include "tools/testkit/archive_writer.h"

namespace kelvarn {
namespace {

using testkit::Bytes;
using testkit::StreamOf;
using tooltest::ReadFileBytes;
using tooltest::RunTool;
using tooltest::ScratchDir;
using tooltest::ToolRun;
using tooltest::WriteFileBytes;

// Runs the tool on small files made in a scratch directory and checks its exit status, messages
// and output. Inputs are put together byte by byte or drawn from a seeded generator, and the
// fixture's File stores them. Expected bytes are written out by hand; expected pictures mostly
// come from calling the library's decoders on the same data, so those tests show whether a command
// passes its options on correctly, not whether a decoder is right. Several refusal tests also
// check that no output file is left behind.
std::string Str(const Bytes& b) {
    return std::string(b.begin(), b.end());
}
Bytes BytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// The standard fixes the sequence of mt19937, so one seed gives the same bytes on every platform;
// each byte is the low eight bits of one draw.
Bytes Random(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    Bytes b(n);
    for (uint8_t& v : b) v = uint8_t(random());
    return b;
}

// Low byte first, whatever the byte order of the machine: 1024 is stored as 00 04.
void Put16(Bytes& b, uint16_t v) {
    b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
}
void Put32(Bytes& b, uint32_t v) {
    b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

// Every pixel equal, with a message naming the first that differs.
void ExpectSamePicture(const PixelImagePtr& got, const PixelImagePtr& want) {
    // Checked before the pointers are followed. The ASSERT leaves only this function, so a test
    // that compares in a loop goes on to its next case.
    ASSERT_TRUE(got) << "no PNG written";
    ASSERT_TRUE(want);
    ExpectSamePixels(*got, *want);
}

class GeneralCommands : public ::testing::Test {
protected:
    // Writes bytes to a file of the scratch directory and returns its path.
    std::string File(const std::string& name, const Bytes& bytes) {
        const std::string path = dir.File(name);
        WriteFileBytes(path, Str(bytes));
        return path;
    }
    // Made anew for each test, so a check that a file does not exist cannot be upset by another
    // test.
    ScratchDir dir;
};

// ---- Run-length codings ----

TEST_F(GeneralCommands, RleEncodeAndDecodeRoundTrip) {
    const std::string abc = File("abc", BytesOf("abc"));
    ToolRun run = RunTool({"rle", "encode", abc});
    // Four bytes of plain length, low byte first, then 0x82 for three literal bytes: the high bit
    // marks literals and the rest is the count less one. The string is split after \x82 because a,
    // b and c are hex digits and would join the escape; the size 8 keeps the zero bytes.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::string("\x03\0\0\0\x82"
                                   "abc",
                                   8));

    // Random bytes give mostly literals, while the tail of 700 equal bytes is longer than one
    // count byte can express, so the run has to be split.
    Bytes data = Random(5000, 1);
    data.insert(data.end(), 700, 0x55);
    const std::string plain = File("plain", data), coded = dir.File("coded"),
                      back = dir.File("back");
    ASSERT_EQ(RunTool({"rle", "encode", plain, "-o", coded}).status, 0);
    ASSERT_EQ(RunTool({"rle", "decode", coded, "-o", back}).status, 0);
    EXPECT_EQ(ReadFileBytes(back), Str(data));
}

// Runs the flag-based codings with short hand-made inputs, giving the flag in decimal as well as
// in hexadecimal.
TEST_F(GeneralCommands, FlagCodingsDecodeAndExpand) {
    struct Case {
        std::vector<std::string> command;
        Bytes coded;
        std::string out;
    };
    // The length bytes 0, 0, 2, 0 mean 131072, which is 65536 words of two bytes. The coded run
    // has the count 0, so rlew decode takes a zero count as 65536.
    std::string wordRun;
    for (int i = 0; i < 65536; ++i) wordRun += "AB";
    // Each input starts with a four-byte length. rleb decode turns flag, 5, A into five letters,
    // and where the data ends at a bare flag it fills up to the length with zeros, giving x and a
    // zero byte. rlew expand differs on both points: a zero count yields nothing, so only CD is
    // left, and with a stated length of 1000000 but two bytes of data it ends after those two.
    const Case cases[] = {
        {{"rleb", "decode", "--flag", "0xFF"}, {5, 0, 0, 0, 0xFF, 5, 'A'}, "AAAAA"},
        {{"rleb", "decode", "--flag", "255"}, {2, 0, 0, 0, 'x', 0xFF}, std::string("x\0", 2)},
        {{"rlew", "decode", "--flag", "0xFF"}, {0, 0, 2, 0, 0xFF, 0, 0, 0, 'A', 'B'}, wordRun},
        {{"rlew", "expand", "--flag", "0xFF"},
         {2, 0, 0, 0, 0xFF, 0, 0, 0, 'A', 'B', 'C', 'D'},
         "CD"},
        {{"rlew", "expand", "--flag", "0"}, {0x40, 0x42, 0x0F, 0, 1, 2}, "\x01\x02"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.command;
        args.push_back(File("coded", c.coded));
        ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, 0) << c.command[0] << " " << c.command[1] << run.err;
        EXPECT_EQ(run.out, c.out) << c.command[0] << " " << c.command[1] << " " << c.command[3];
    }
}

TEST_F(GeneralCommands, BadArgumentsAndMissingFilesExitWithOne) {
    // A well-formed coding of one letter, so the flag cases fail on the flag value and not on the
    // data.
    const std::string coded = File("coded", {1, 0, 0, 0, 128, 'a'});
    // Covers values just outside their range, options that do not belong to the chosen layout, and
    // paths that cannot be opened. A width of 2049 bytes is 16392 pixels, just over the limit of
    // 16384 a side, which 2048 bytes would meet exactly.
    const std::vector<std::vector<std::string>> failing = {
        {"rleb", "decode", coded, "--flag", "256"},
        {"rleb", "decode", coded, "--flag", "x"},
        {"rlew", "expand", coded, "--flag", "-1"},
        {"rle", "decode", dir.File("missing")},
        {"rlew", "expand", dir.File("missing"), "--flag", "1"},
        {"rle", "decode", coded, "-o", dir.File("no/such/dir/out")},
        {"planar", "decode", coded, "--layout", "planes", "--width-bytes", "0", "--height", "1",
         "-o", dir.File("a.png")},
        {"planar", "decode", coded, "--layout", "planes", "--width-bytes", "2049", "--height", "1",
         "-o", dir.File("a.png")},
        {"planar", "decode", coded, "--layout", "planes", "--width-bytes", "1", "--height", "1",
         "--plane-size", "4", "-o", dir.File("a.png")},
        {"planar", "decode", coded, "--layout", "gapped", "--width-bytes", "1", "--height", "1",
         "--options", "1", "-o", dir.File("a.png")},
        {"planar", "decode", coded, "--layout", "cga-masked", "--width-bytes", "1", "--height", "1",
         "--palette", "game", "-o", dir.File("a.png")},
        {"planar", "decode", coded, "--layout", "diagonal", "--width-bytes", "1", "--height", "1",
         "-o", dir.File("a.png")},
        {"planar", "encode", dir.File("missing.png"), "--layout", "planes"},
        {"pic", dir.File("missing"), "-o", dir.File("a.png")},
        {"pics", coded, "--cga"},
        {"pics", coded, "--image", "0", "-o", dir.File("a.png")},
        {"rle-picture", coded, "--width-bytes", "0", "--height", "1", "-o", dir.File("a.png")},
    };
    for (const auto& args : failing) {
        ToolRun run = RunTool(args);
        // The joined arguments name the failing command, as all of them run in one test.
        std::string line;
        for (const std::string& a : args) line += a + " ";
        EXPECT_EQ(run.status, 1) << line;
        EXPECT_FALSE(run.err.empty()) << line;
    }
    // Every decoding case that names a PNG names this one, so a single check after the loop shows
    // that no refused command created it.
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.png")));
}

TEST_F(GeneralCommands, EveryCommandHasHelp) {
    const std::vector<std::vector<std::string>> commands = {
        {"rle", "decode"},  {"rle", "encode"},    {"rleb", "decode"},   {"rlew", "decode"},
        {"rlew", "expand"}, {"planar", "decode"}, {"planar", "encode"}, {"pic"},
        {"pics"},           {"rle-picture"},
    };
    // Taken by value because the help option is appended to the list.
    for (std::vector<std::string> args : commands) {
        args.push_back("--help");
        ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, 0) << args[0];
        EXPECT_NE(run.out.find("Usage"), std::string::npos) << args[0];
    }
}

// ---- Planar data ----

// A picture with random colours and alphas, written as PNG.
PixelImagePtr RandomPicture(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    PixelImagePtr image = CreatePixelImage(width, height);
    // The draws go row by row, so the seed fixes the picture. The top byte is random too, which
    // gives about half the pixels an alpha of 128 or more.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image->WritePixel(x, y, uint32_t(random()));
    return image;
}

TEST_F(GeneralCommands, PlanarEncodeThenDecodeGivesThePictureSnappedToThePalette) {
    // The decode arguments below spell these sizes out as 4 bytes and 6 rows; they have to change
    // together.
    const int width = 32, height = 6;
    PixelImagePtr picture = RandomPicture(width, height, 5);
    const std::string png = dir.File("in.png"), coded = dir.File("coded"),
                      back = dir.File("back.png");
    ASSERT_TRUE(WritePng(*picture, TextFromBytes(png)));
    struct Case {
        const char* layout;
        const char* options;
        const char* palette;
    };
    // A null options entry leaves the option out of both commands, and the expected picture then
    // treats it like 0, without a mask.
    const Case cases[] = {{"planes", nullptr, "default"},
                          {"planes", nullptr, "game"},
                          {"interleaved", "0", "default"},
                          {"interleaved", "1", "game"},
                          {"interleaved", "3", "default"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + (c.options ? c.options : "") + c.palette);
        std::vector<std::string> encode = {"planar",    "encode",  png,  "--layout", c.layout,
                                           "--palette", c.palette, "-o", coded};
        std::vector<std::string> decode = {"planar", "decode",        coded,     "--layout",
                                           c.layout, "--width-bytes", "4",       "--height",
                                           "6",      "--palette",     c.palette, "-o",
                                           back};
        // Encoder and decoder must get the same options, since these decide whether a mask plane
        // is part of the data.
        if (c.options) {
            for (auto* args : {&encode, &decode})
                args->insert(args->end(), {"--options", c.options});
        }
        ToolRun run = RunTool(encode);
        ASSERT_EQ(run.status, 0) << run.err;
        run = RunTool(decode);
        ASSERT_EQ(run.status, 0) << run.err;

        const Palette& palette =
            std::string(c.palette) == "game" ? GamePalette() : DefaultPalette();
        // Both 1 and 3 count as masked here; only then does the alpha of the source picture
        // matter.
        const bool masked = c.options && std::string(c.options) != "0";
        PixelImagePtr want = CreatePixelImage(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t p = picture->ReadPixel(x, y);
                // Random colours rarely lie in the palette, so the expected pixel is the nearest
                // entry, searched in the palette given to both commands.
                const uint32_t colour =
                    palette[NearestPaletteIndex(*ColorVectorFromInt(p), palette)];
                // With a mask the top alpha bit decides: alpha 0x80 comes back opaque, 0x7F comes
                // back with alpha 0. The transparent pixel keeps its palette colour, so only the
                // alpha byte is cleared.
                want->WritePixel(x, y, !masked || (p >> 31) ? colour : colour & 0x00FFFFFF);
            }
        }
        ExpectSamePicture(ReadPng(TextFromBytes(back)), want);
    }
}

TEST_F(GeneralCommands, PlanarEncodeRefusesWidthsThatAreNoMultipleOfEight) {
    const std::string png = dir.File("in.png"), out = dir.File("out");
    // Twelve pixels would need one and a half bytes per row in each plane.
    ASSERT_TRUE(WritePng(*CreatePixelImage(12, 2), TextFromBytes(png)));
    ToolRun planes = RunTool({"planar", "encode", png, "--layout", "planes", "-o", out});
    EXPECT_EQ(planes.status, 1);
    EXPECT_NE(planes.err.find("ERROR: /8\n"), std::string::npos) << planes.err;
    ToolRun interleaved =
        RunTool({"planar", "encode", png, "--layout", "interleaved", "--options", "1", "-o", out});
    EXPECT_EQ(interleaved.status, 1);
    // Both layouts refuse the width with status 1, but only the planes layout prints the /8 line.
    EXPECT_EQ(interleaved.err.find("ERROR: /8"), std::string::npos) << interleaved.err;
    EXPECT_FALSE(std::filesystem::exists(out));

    ToolRun unwritable =
        RunTool({"planar", "encode", png, "--layout", "planes", "-o", dir.File("no/such/dir/out")});
    EXPECT_EQ(unwritable.status, 1);
}

TEST_F(GeneralCommands, PlanarEncodeUnwritableOutputShowsTheMessage) {
    const std::string png = dir.File("in.png");
    // A width of 8 is allowed, so the output path is the only thing left to fail.
    ASSERT_TRUE(WritePng(*CreatePixelImage(8, 1), TextFromBytes(png)));
    const std::string out = dir.File("no/such/dir/out");
    ToolRun run = RunTool({"planar", "encode", png, "--layout", "interleaved", "-o", out});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kelvarn: cannot write " + out + ": No such file or directory\n");
}

// Each layout with its options decodes what the library decodes from the same bytes.
TEST_F(GeneralCommands, PlanarDecodeLayoutsMatchTheDecoders) {
    // The 2000 bytes reach past what most cases read, so a wrong start or plane size picks up
    // different random bytes and changes the picture.
    const Bytes data = Random(2000, 9);
    const std::string in = File("data", data), png = dir.File("out.png");
    struct Case {
        std::vector<std::string> args;
        std::function<PixelImagePtr(const StreamPtr&, const Palette&)> decode;
        // Has to agree with the palette option in args: it selects the palette for the expected
        // picture, while args selects it for the tool.
        bool game = false;
    };
    const Case cases[] = {
        {{"--layout", "planes", "--width-bytes", "2", "--height", "8"},
         [](const StreamPtr& s, const Palette& palette) {
             // A start left out on the command line corresponds to -1 in the decoder call, and
             // missing options to 0.
             return DecodePlanes(s, 0, 2, 8, -1, palette);
         }},
        {{"--layout", "planes", "--width-bytes", "2", "--height", "8", "--options", "3", "--start",
          "100", "--palette", "game"},
         [](const StreamPtr& s, const Palette& palette) {
             return DecodePlanes(s, 3, 2, 8, 100, palette);
         },
         true},
        {{"--layout", "strided", "--width-bytes", "1", "--height", "4", "--options", "1",
          "--plane-size", "300", "--start", "7"},
         [](const StreamPtr& s, const Palette& palette) {
             return DecodePlanesStrided(s, 1, 1, 4, 7, 300, palette);
         }},
        {{"--layout", "strided", "--width-bytes", "1", "--height", "4"},
         [](const StreamPtr& s, const Palette& palette) {
             // A plane size left out is passed on as -1, as is the start.
             return DecodePlanesStrided(s, 0, 1, 4, -1, -1, palette);
         }},
        {{"--layout", "interleaved", "--width-bytes", "3", "--height", "5", "--options", "1"},
         [](const StreamPtr& s, const Palette& palette) {
             return DecodeInterleavedPlanes(s, 1, 3, 5, -1, palette);
         }},
        {{"--layout", "gapped", "--width-bytes", "2", "--height", "3", "--start", "11"},
         [](const StreamPtr& s, const Palette& palette) {
             // This decoder takes no start argument and reads from the current position, so the
             // seek stands in for the start option.
             s->Seek(11);
             return DecodeGappedPlanes(s, 2, 3, palette);
         }},
        {{"--layout", "cga-masked", "--width-bytes", "4", "--height", "3", "--options", "1"},
         [](const StreamPtr& s, const Palette&) { return DecodeCgaMasked(s, 1, 4, 3, -1); }},
        {{"--layout", "cga-interlaced", "--width-bytes", "4", "--height", "5"},
         [](const StreamPtr& s, const Palette&) { return DecodeCgaInterlaced(s, 4, 5); }},
        // Planes that lie past the end of the file read as zero bytes.
        {{"--layout", "strided", "--width-bytes", "1", "--height", "2", "--plane-size", "900"},
         [](const StreamPtr& s, const Palette& palette) {
             // Four planes begin at 0, 900, 1800 and 2700, and the data ends at 2000, so the last
             // plane is wholly outside the file.
             return DecodePlanesStrided(s, 0, 1, 2, 0, 900, palette);
         }},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"planar", "decode", in, "-o", png};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ToolRun run = RunTool(args);
        ASSERT_EQ(run.status, 0) << c.args[1] << run.err;
        // Each case gets its own stream at position 0, because a decoder moves the position of the
        // one it reads.
        PixelImagePtr want = c.decode(StreamOf(data), c.game ? GamePalette() : DefaultPalette());
        ExpectSamePicture(ReadPng(TextFromBytes(png)), want);
    }
}

// ---- PIC files, picture archives, run-length coded pictures ----

TEST_F(GeneralCommands, PicFileToPng) {
    // The explicit size 4 keeps the zero byte that belongs to the signature.
    Bytes pic = BytesOf(std::string("PIC\0", 4));
    Put16(pic, 2);
    Put16(pic, 3);
    // Width 2 is in bytes, so a plane takes 2 x 3 = 6 bytes and the four planes take 24.
    const Bytes planes = Random(4 * 6, 2);
    pic.insert(pic.end(), planes.begin(), planes.end());
    const std::string png = dir.File("out.png");
    ToolRun run = RunTool({"pic", File("a.pic", pic), "-o", png});
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectSamePicture(ReadPng(TextFromBytes(png)),
                      DecodePlanes(StreamOf(planes), 0, 2, 3, 0, DefaultPalette()));

    // Only the fourth signature byte changes, so the refusal rests on that byte alone; the rest of
    // the file is the one that decoded above.
    pic[3] = ' ';
    run = RunTool({"pic", File("b.pic", pic), "-o", dir.File("b.png")});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.File("b.png")));
}

// Header sizes are judged before anything is allocated: a file of a few bytes that
// describes a picture of more than 64 M pixels ends with a message and writes nothing;
// a picture of exactly the limit decodes (bytes past the end of the file read as 0).
TEST_F(GeneralCommands, PicturesOverThePixelLimitAreRefusedByTheirHeaders) {
    // 1024 bytes a row are 8192 pixels. Times 8192 rows that is exactly 67108864, and one more row
    // goes over the total while both sides stay below 16384.
    const std::string limitText =
        "a picture of 8192 x 8193 pixels is larger than the limit of 16384 pixels a side and "
        "67108864 pixels\n";
    // Eight bytes in all: signature, width and height, without any plane data.
    auto pic = [](int height) {
        Bytes b = BytesOf(std::string("PIC\0", 4));
        Put16(b, 1024), Put16(b, uint16_t(height));
        return b;
    };
    // A header of 48 bytes and one image entry of 16: width in bytes, height, a four-byte offset
    // and an eight-byte name.
    auto pics = [](int height) {
        Bytes b(48, 0);
        b[44] = 1;  // one image
        Put16(b, 1024), Put16(b, uint16_t(height)), Put32(b, 0);
        b.insert(b.end(), 8, 'I');
        return b;
    };
    struct Case {
        std::string label;
        // Calling this also writes the input file, so the file exists only once the arguments have
        // been built for a height.
        std::function<std::vector<std::string>(int height, const std::string& out)> args;
        std::string context;
    } cases[] = {
        {"pic",
         [&](int h, const std::string& out) {
             return std::vector<std::string>{"pic", File("x.pic", pic(h)), "-o", out};
         },
         dir.File("x.pic")},
        {"pics",
         [&](int h, const std::string& out) {
             return std::vector<std::string>{"pics", File("x.pics", pics(h)), "--image", "0", "-o",
                                             out};
         },
         dir.File("x.pics") + ": image 0"},
        {"planar",
         [&](int h, const std::string& out) {
             return std::vector<std::string>{"planar",   "decode",   File("x.bin", Bytes(8, 0)),
                                             "--layout", "planes",   "--width-bytes",
                                             "1024",     "--height", std::to_string(h),
                                             "-o",       out};
         },
         dir.File("x.bin")},
    };
    for (const Case& c : cases) {
        const std::string over = dir.File(c.label + "-over.png");
        ToolRun run = RunTool(c.args(8193, over));
        EXPECT_EQ(run.status, 1) << c.label;
        // The whole message is compared, so the context of each case must match what its command
        // puts before the limit text, such as the image number for pics.
        EXPECT_EQ(run.err, "kelvarn: " + c.context + ": " + limitText) << c.label;
        EXPECT_FALSE(std::filesystem::exists(over)) << c.label;
    }
    // One case at the limit itself: 256 MiB of pixels, written as a small PNG.
    const std::string at = dir.File("at.png");
    ToolRun run = RunTool(cases[0].args(8192, at));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(at));
}

// A picture archive: planes of 0x100 bytes from 0x100 (blue), 0x200 (green), 0x300 (red),
// 0x400 (intensity); image 0 is 1 x 4 bytes at offset 0x10, image 1 is 2 x 2 at 0x40.
Bytes PicsArchive() {
    Bytes b;
    Put16(b, 0);
    // Starts are stored divided by 16: the first 1 reads back as FontStart 16, and 0x10, 0x20 and
    // 0x30 as the blue, green and red planes at 0x100, 0x200 and 0x300. The intensity start
    // follows as a 16-bit 0x40, giving 0x400.
    for (uint32_t stored : {1u, 2u, 3u, 4u, 3u, 4u, 0x10u, 0x20u, 0x30u}) Put32(b, stored);
    Put16(b, 0x40);
    // Counts of fonts, tiles, images and sprites, which complete the 48-byte header. Only images
    // and sprites have tables here, two entries and one, and the tables must match these counts.
    Put16(b, 7), Put16(b, 8), Put16(b, 2), Put16(b, 1);
    Put16(b, 1), Put16(b, 4), Put32(b, 0x10);
    b.insert(b.end(), {'B', 'G', 0, 0, 0, 0, 0, 0});
    Put16(b, 2), Put16(b, 2), Put32(b, 0x40);
    b.insert(b.end(), {'T', 'I', 'T', 'L', 'E', 'P', 'I', 'C'});
    // The sprite entry holds width, height, data offset, mask offset, an eight-byte hit box and a
    // twelve-byte name, 32 bytes in all.
    Put16(b, 3), Put16(b, 9), Put32(b, 0x20), Put32(b, 0x30);
    b.insert(b.end(), {0x01, 0, 0, 0, 0, 0, 0, 0x80});
    b.insert(b.end(), {'H', 'E', 'R', 'O', 0, 'x', 0, 0, 0, 0, 0, 0});
    const Bytes planes = Random(0x400, 4);
    // Header and tables end at 112, so this only pads. The planes have to begin at exactly 0x100,
    // as the header says; tables grown past 256 bytes would be cut here.
    b.resize(0x100, 0);
    b.insert(b.end(), planes.begin(), planes.end());
    return b;
}

TEST_F(GeneralCommands, PicsPrintsHeaderAndTablesAsJson) {
    ToolRun run = RunTool({"pics", File("a.pics", PicsArchive())});
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["FontStart"], 16);
    EXPECT_EQ(json["BluePlaneStart"], 0x100);
    EXPECT_EQ(json["IntensityPlaneStart"], 0x400);
    EXPECT_EQ(json["FontCount"], 7);
    EXPECT_EQ(json["TileCount"], 8);
    EXPECT_EQ(json["ImageCount"], 2);
    EXPECT_EQ(json["SpriteCount"], 1);
    ASSERT_EQ(json["Images"].size(), 2u);
    // Names are printed at their full stored length with the zero bytes kept, hence the explicit
    // size 8.
    EXPECT_EQ(json["Images"][0]["Name"], std::string("BG\0\0\0\0\0\0", 8));
    EXPECT_EQ(json["Images"][0]["Offset"], 0x10);
    EXPECT_EQ(json["Images"][1]["Name"], "TITLEPIC");
    ASSERT_EQ(json["Sprites"].size(), 1u);
    EXPECT_EQ(json["Sprites"][0]["MaskOffset"], 0x30);
    // The lowest and the highest bit are set, so the value shows the byte order and that all 64
    // bits survive as a signed, here negative, number.
    EXPECT_EQ(json["Sprites"][0]["HitBox"].get<int64_t>(), int64_t(0x8000000000000001ull));
    // The x behind the first zero byte must come through too; a name cut at its end marker would
    // lose it.
    EXPECT_EQ(json["Sprites"][0]["Name"], std::string("HERO\0x\0\0\0\0\0\0", 12));
}

TEST_F(GeneralCommands, PicsImageDefaultsComeFromThePlanePositions) {
    const Bytes archive = PicsArchive();
    const std::string in = File("a.pics", archive), png = dir.File("out.png");
    // The image entries for the expected pictures come from the library's reader, given the same
    // bytes as the tool.
    PicsStructurePtr pics = ReadPicsStructure(StreamOf(archive));
    ASSERT_TRUE(pics);
    struct Case {
        std::vector<std::string> args;
        std::function<PixelImagePtr()> decode;
    };
    const Case cases[] = {
        {{"--image", "0"},
         [&] {
             // Neither base nor plane size is given, so the tool takes the blue start 0x100 as the
             // base and the distance to the green start, 0x200 - 0x100, as the plane size.
             return DecodeImageEntry(StreamOf(archive), pics->Images[0], 0x100, 0x100,
                                     DefaultPalette());
         }},
        {{"--image", "1", "--base", "0x180", "--plane-size", "64"},
         [&] {
             // Both values differ from the defaults, so an option that was ignored would read
             // other random bytes.
             return DecodeImageEntry(StreamOf(archive), pics->Images[1], 0x180, 64,
                                     DefaultPalette());
         }},
        {{"--image", "1", "--cga"},
         [&] { return DecodeCgaImageEntry(StreamOf(archive), pics->Images[1], 0x100); }},
        {{"--image", "1", "--cga", "--base", "0"},
         [&] { return DecodeCgaImageEntry(StreamOf(archive), pics->Images[1], 0); }},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"pics", in, "-o", png};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ToolRun run = RunTool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        ExpectSamePicture(ReadPng(TextFromBytes(png)), c.decode());
    }
    // With two images the valid numbers are 0 and 1; these are the nearest values outside on
    // either side.
    for (const char* index : {"2", "-1"}) {
        ToolRun run = RunTool({"pics", in, "--image", index, "-o", dir.File("x.png")});
        EXPECT_EQ(run.status, 1) << index;
    }
}

TEST_F(GeneralCommands, RlePictureDecodesGappedPlanes) {
    Bytes plain;
    for (int k = 0; k < 4; ++k) {
        // Filler goes between planes only, not before the first or after the last: four planes of
        // 6 bytes and three gaps of 192 make 600 bytes. It is not zero, so reading a gap as plane
        // data shows in the picture.
        if (k > 0) plain.insert(plain.end(), 192, 0xEE);
        const Bytes plane = Random(2 * 3, unsigned(10 + k));
        plain.insert(plain.end(), plane.begin(), plane.end());
    }
    MemoryStreamPtr coded = CreateMemoryStream(2048);
    RLEStreamPtr writer = WriteRLEStream(coded);
    writer->WriteBytes(plain.data(), int(plain.size()));
    // The writer is closed before the stream's data and size are taken, so that the coding is
    // complete when it goes to the file.
    writer->Close();
    const std::string png = dir.File("out.png");
    ToolRun run =
        RunTool({"rle-picture", File("p.rle", Bytes(coded->Data(), coded->Data() + coded->Size())),
                 "--width-bytes", "2", "--height", "3", "-o", png});
    ASSERT_EQ(run.status, 0) << run.err;
    // The expected picture is decoded from the plain bytes, so it does not depend on the
    // run-length coding being undone.
    ExpectSamePicture(ReadPng(TextFromBytes(png)),
                      DecodeGappedPlanes(StreamOf(plain), 2, 3, DefaultPalette()));
}

}  // namespace
}  // namespace kelvarn
