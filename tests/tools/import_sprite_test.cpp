// `kelvarn import-sprite` run as a user runs it: a sprite record exported and imported
// unchanged gives the same archive, an edited picture decodes to the edited pixels while
// the entry's other records stay byte for byte, and pictures that do not fit are refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/dat_entry.h"
#include "graphics/palette.h"
#include "graphics/sprite.h"
#include "platform/message_box.h"
#include "platform/png_io.h"
#include "tests/tools/run_tool.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/sprite_builder.h"

namespace kelvarn {
namespace {

using testkit::ArchiveWriter;
using testkit::SpritePlane;
using testkit::SpriteRecord;
using tooltest::ReadFileBytes;
using tooltest::RunTool;
using tooltest::ToolRun;

// Two records of 12 x 3 pixels (two bytes a row): a mask with some transparent pixels
// and planes combined by XOR, as the game stores them; stored compressed.
Bytes Sprites() {
    // A set bit makes its pixel transparent: 0x81 clears pixel 0 of the first row, which the edit
    // test later paints over. Twelve pixels leave four bits of each two-byte row unused, so the
    // low half of every second byte stays zero here and in the planes.
    const Bytes mask = {0x81, 0x00, 0x00, 0x00, 0xF0, 0x00};
    const SpriteRecord first{12,
                             3,
                             -4,
                             -2,
                             {{0, mask},
                              {0x03, {0xFF, 0xF0, 0x0F, 0x00, 0xAA, 0x50}},
                              {0x01, {0x0F, 0x00, 0xF0, 0xF0, 0x00, 0x00}}}};
    // This record has no mask, so the round trip also covers a sprite without one.
    const SpriteRecord second{12, 3, 1, 1, {{0x0F, {0x00, 0x00, 0x3C, 0x00, 0x00, 0x00}}}};
    return testkit::BuildSpriteEntry({first, second});
}

class ImportSpriteTest : public ::testing::Test {
protected:
    // HERO is the entry under test. OTHER is a neighbour in the same archive whose bytes must
    // survive an import. A fatal failure here keeps the test body from running.
    void SetUp() override {
        ArchiveWriter writer;
        writer.AddCompressed(64, "HERO", Sprites());
        writer.Add(64, "OTHER", testkit::SolidSpriteEntry(8, 2, 0, 0, 5));
        ASSERT_TRUE(writer.WriteFile(archive_));
    }
    // Exports one record of HERO through the tool and reads the picture back. HERO.png stays in
    // the scratch directory, and the refusal test later passes that file to the tool directly.
    PixelImagePtr Picture(const std::string& index) {
        const std::string png = dir_.File("HERO.png");
        EXPECT_EQ(RunTool({"sprite", archive_, "HERO", "--index", index, "-o", png}).status, 0);
        return ReadPng(TextFromBytes(png));
    }
    // The picture goes through a real PNG file, and the result goes to output_, so archive_ stays
    // as the reference for comparisons.
    ToolRun Import(const PixelImage& picture, const std::string& index,
                   const std::string& name = "HERO") {
        const std::string png = dir_.File("edited.png");
        EXPECT_TRUE(WritePng(picture, TextFromBytes(png)));
        return RunTool({"import-sprite", archive_, name, png, "--index", index, "-o", output_});
    }
    // Returns the bytes of HERO in the given archive, or an empty vector if the entry cannot be
    // opened.
    Bytes Entry(const std::string& path) {
        MemoryStreamPtr entry = OpenDatEntry(TextFromBytes(path), u"HERO", 64);
        return entry ? Bytes(entry->Data(), entry->Data() + entry->Size()) : Bytes{};
    }

    // Must stay ahead of the two paths: members are initialised in declaration order, and both
    // paths call dir_.File().
    tooltest::ScratchDir dir_;
    const std::string archive_ = dir_.File("GAME.DAT");
    const std::string output_ = dir_.File("NEW.DAT");
};

TEST_F(ImportSpriteTest, UnchangedPictureGivesTheSameArchive) {
    // Both rounds write the same NEW.DAT, so the second import also replaces an existing file.
    for (const char* index : {"0", "1"}) {
        const ToolRun run = Import(*Picture(index), index);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, std::string("HERO: record ") + index + " unchanged\n");
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(ReadFileBytes(output_), ReadFileBytes(archive_)) << index;
    }
}

TEST_F(ImportSpriteTest, EditedRecordDecodesToTheEditedPixels) {
    const Bytes before = Entry(archive_);
    PixelImagePtr picture = Picture("0");
    // The alpha byte is forced to opaque, whatever the palette entry holds there.
    const uint32_t colour = GamePalette()[10] | 0xFF000000u;
    picture->WritePixel(0, 0, colour);        // was transparent
    picture->WritePixel(5, 1, 0x00000000u);   // now transparent
    picture->WritePixel(11, 2, colour ^ 1u);  // its nearest colour is colour 10
    const ToolRun run = Import(*picture, "0");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "HERO: record 0 changed\n");
    // Only the third edit is off the palette; the transparent pixel and the exact colour 10 are
    // not counted.
    EXPECT_NE(run.err.find("1 pixels of"), std::string::npos) << run.err;

    SilentMessageBox quiet;
    const DecodedSprite back = DecodeSprite(TextFromBytes(output_), u"HERO", 0, quiet);
    ASSERT_TRUE(back.pixels);
    EXPECT_EQ(back.offsetX, -4);
    EXPECT_EQ(back.offsetY, -2);
    // From here the picture holds the expected result: the off-palette pixel has to come back as
    // exact colour 10.
    picture->WritePixel(11, 2, colour);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 12; ++x) {
            // Transparent pixels are compared by alpha alone, since the colour beneath them need
            // not survive. Opaque ones must match in all 32 bits.
            const uint32_t want = picture->ReadPixel(x, y), got = back.pixels->ReadPixel(x, y);
            if (want >> 24 < 0x80)
                EXPECT_LT(got >> 24, 0x80u) << x << ',' << y;
            else
                EXPECT_EQ(got, want) << x << ',' << y;
        }
    // The second record follows the new first one byte for byte.
    const Bytes after = Entry(output_);
    // The first record starts at byte 1 with a two-byte length, low byte first, that does not
    // count itself. Length bytes 0x20 0x01 would give 0x120 = 288, so the record takes 290 bytes
    // and the second begins at 291.
    const size_t oldFirst = 2 + (before[1] | before[2] << 8),
                 newFirst = 2 + (after[1] | after[2] << 8);
    EXPECT_EQ(Bytes(after.begin() + 1 + newFirst, after.end()),
              Bytes(before.begin() + 1 + oldFirst, before.end()));
    const std::string diff = RunTool({"diff", archive_, output_}).out;
    // rfind from position 0 can match only at the start, so this tests a prefix. One newline in
    // all means that OTHER does not show up as different.
    EXPECT_EQ(diff.rfind("64 HERO: stored ", 0), 0u) << diff;
    EXPECT_EQ(std::count(diff.begin(), diff.end(), '\n'), 1) << diff;
}

TEST_F(ImportSpriteTest, RefusesWhatDoesNotFitAndWritesNothing) {
    // Fits record 0, so the second and third cases fail only for their index or name. The call
    // also leaves behind the HERO.png used at the end.
    const PixelImagePtr picture = Picture("0");
    struct Case {
        PixelImage picture;
        std::string index, name, message;
    } cases[] = {
        {PixelImage(12, 4), "0", "HERO", "the picture is 12 x 4 pixels; record 0 is 12 x 3"},
        {*picture, "2", "HERO", "the entry has no record 2 that decodes"},
        {*picture, "0", "NONE", "no sprite NONE in"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Import(c.picture, c.index, c.name);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(output_));
    }
    // Here the output path is the input archive itself, which must be refused even though the
    // picture is a fresh, unedited export.
    const ToolRun same =
        RunTool({"import-sprite", archive_, "HERO", dir_.File("HERO.png"), "-o", archive_});
    EXPECT_EQ(same.status, 1);
    EXPECT_NE(same.err.find("is the archive"), std::string::npos) << same.err;
}

}  // namespace
}  // namespace kelvarn
