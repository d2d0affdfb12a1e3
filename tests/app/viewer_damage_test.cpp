// The headless viewer on damaged archives: every stream error that ends the viewer is
// told in a message box first (which archive, which entry or where the chain of headers
// breaks) and then passes on, as the program's main ends with it (status -1); a damaged
// map met in a level switch is a level that cannot be loaded, and the viewer stays. The
// archive's bytes and modification time never change.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "tests/app/viewer_fixture.h"
#include "tools/testkit/lzw_encoder.h"

namespace kelvarn::viewertest {
namespace {

using testkit::Bytes;
using testkit::EntryHeader;

// Packed codes whose last string runs more than 256 bytes past a declared size of 45194.
Bytes OverLongCodes() {
    std::vector<int> codes{65};
    for (int c = 257; c <= 556; ++c) codes.push_back(c);
    codes.push_back(256);
    return testkit::PackLzwCodes(codes);
}

// The damaged archives, built with the fixture's levels and graphics.
struct Damaged : ViewerTest {
    // The standard levels, ALPHA or BETA with its map info entry replaced by raw bytes.
    static Bytes LevelsWithRawMapInfo(const std::string& level, const Bytes& header,
                                      const Bytes& data) {
        ArchiveWriter writer;
        for (const char* name : {"ALPHA", "BETA"}) {
            LevelBuilder built = GridLevel(name, 10, 8, "BONUS");
            if (level == name) {
                writer.AddRaw(header).AddRaw(data);
                built.Without(0);
            }
            built.AddTo(writer);
        }
        AddGraphics(writer);
        return writer.Build();
    }

    static Bytes CutInsideTheFirstLevel() {
        ArchiveWriter writer;
        GridLevel("ALPHA", 10, 8, "BONUS").AddTo(writer);
        Bytes bytes = writer.Build();
        bytes.resize(194 + 37 + 37 + 20);  // map info whole, 20 bytes of the background plane
        return bytes;
    }

    static Bytes CutInsideALaterLevel() {
        ArchiveWriter writer;
        GridLevel("ALPHA", 10, 8, "BONUS").AddTo(writer);
        AddGraphics(writer);
        const size_t whole = writer.Build().size();
        GridLevel("BETA", 10, 8, "BONUS").AddTo(writer);
        Bytes bytes = writer.Build();
        bytes.resize(whole + 100);  // inside BETA's map info
        return bytes;
    }

    static Bytes TileSetCutShort() {
        ArchiveWriter writer;
        GridLevel("ALPHA", 10, 8, "BONUS").AddTo(writer);
        AddGraphics(writer, false);
        writer.Add(3, "BG", testkit::BuildTileSet(kBgTiles, BgColour));
        Bytes bytes = writer.Build();
        bytes.resize(bytes.size() - 500);  // the last entry, BG, loses its last 500 bytes
        return bytes;
    }

    static Bytes OverLongFirstLevel() {
        const Bytes packed = OverLongCodes();
        return LevelsWithRawMapInfo(
            "ALPHA", EntryHeader(0, uint16_t(packed.size()), "ALPHA", 45194), packed);
    }

    static Bytes OverLongLaterLevel() {
        const Bytes packed = OverLongCodes();
        return LevelsWithRawMapInfo("BETA", EntryHeader(0, uint16_t(packed.size()), "BETA", 45194),
                                    packed);
    }

    static Bytes GarbageInACompressedLaterLevel() {
        std::mt19937 random(7);
        Bytes garbage(300);
        for (uint8_t& b : garbage) b = uint8_t(random());
        return LevelsWithRawMapInfo("BETA", EntryHeader(0, uint16_t(garbage.size()), "BETA", 194),
                                    garbage);
    }
};

struct DamageCase {
    const char* name;
    std::function<Bytes()> archive;
    bool endsTheViewer;  // the stream error passes on after the box
    std::string box;     // the last error box, its start when it ends in "...", "" for none
};

class ViewerDamage : public ViewerTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(ViewerDamage, ShowsABoxThenEndsOrStaysAsDocumented) {
    const DamageCase& c = GetParam();
    const Bytes bytes = c.archive();
    ASSERT_TRUE(ArchiveWriter().AddRaw(bytes).WriteFile("test.DAT"));
    struct stat before {};
    ASSERT_EQ(stat("test.DAT", &before), 0);

    // Start, Page Down to BETA, Esc.
    const auto turns = Then(Then({Turn({})}, Taps(Key::PageDown, 1)), Taps(Key::Escape, 1));
    auto boxes = std::make_shared<RecordingMessageBox>();
    ViewerRun run;
    bool raised = false;
    try {
        run = Run(turns, {"kelvarn-viewer", "test.DAT"}, boxes);
    } catch (const TStreamException&) {
        raised = true;
        RunExitHooks();  // as the program's exit after the error
    }
    EXPECT_EQ(raised, c.endsTheViewer);
    const auto& messages = boxes->shown;
    if (c.box.empty()) {
        EXPECT_TRUE(messages.empty());
    } else {
        ASSERT_FALSE(messages.empty());
        const std::string shown = BytesFromText(messages.back().first);
        if (c.box.size() > 3 && c.box.substr(c.box.size() - 3) == "...")
            EXPECT_EQ(shown.substr(0, c.box.size() - 3), c.box.substr(0, c.box.size() - 3));
        else
            EXPECT_EQ(shown, c.box);
        EXPECT_TRUE(messages.back().second);
    }
    if (!c.endsTheViewer) {
        EXPECT_EQ(run.status, 0);
    }
    // The log still gets its closing line.
    const std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Closed: 05 Mar 2024 - 14:03:59");

    struct stat after {};
    ASSERT_EQ(stat("test.DAT", &after), 0);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(FileBytes("test.DAT"), std::string(bytes.begin(), bytes.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Archives, ViewerDamage,
    ::testing::Values(
        DamageCase{"CutInsideTheFirstLevel", Damaged::CutInsideTheFirstLevel, true,
                   "ERROR: test.DAT: not a DAT archive, or damaged (an entry reaches past the "
                   "end at offset 231)"},
        DamageCase{"CutInsideALaterLevel", Damaged::CutInsideALaterLevel, true,
                   "ERROR: test.DAT: not a DAT archive, or damaged (an entry reaches past the "
                   "end at offset ..."},
        DamageCase{"TileSetCutShort", Damaged::TileSetCutShort, true,
                   "ERROR: test.DAT: not a DAT archive, or damaged (an entry reaches past the "
                   "end at offset ..."},
        DamageCase{"OverLongFirstLevel", Damaged::OverLongFirstLevel, true,
                   "ERROR: the archive test.DAT is damaged: entry ALPHA expands beyond its "
                   "declared size"},
        DamageCase{"OverLongLaterLevel", Damaged::OverLongLaterLevel, false,
                   "ERROR: Couldn't load level BETA!"},
        // Garbage that expands to 194 bytes is a map info like any other: its tile sets are
        // missing, which the viewer draws as nothing, without a box.
        DamageCase{"GarbageInACompressedLaterLevel", Damaged::GarbageInACompressedLaterLevel, false,
                   ""}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kelvarn::viewertest
