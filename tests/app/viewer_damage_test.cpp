// The headless viewer on damaged archives: every stream error that ends the viewer is
// told in a message box first (which archive, which entry or where the chain of headers
// breaks) and then passes on, as the program's main ends with it (status -1); a damaged
// map met in a level switch is a level that cannot be loaded, and the viewer stays; so is
// a first level whose map info holds nothing to read. The archive's bytes and modification
// time never change.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/app/viewer_fixture.h"

namespace kelvarn::viewertest {
namespace {

struct DamageCase {
    const char* name;
    std::function<Bytes()> archive;
    bool endsTheViewer;  // the stream error passes on after the box
    std::string box;     // the last error box, "" for none
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class ViewerDamage : public ViewerTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(ViewerDamage, ShowsABoxThenEndsOrStaysAsDocumented) {
    const DamageCase& c = GetParam();
    const Bytes bytes = c.archive();
    ASSERT_TRUE(ArchiveWriter().AddRaw(bytes).WriteFile("test.DAT"));
    const std::filesystem::file_time_type before = std::filesystem::last_write_time("test.DAT");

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
        EXPECT_EQ(BytesFromText(messages.back().first), c.box);
        EXPECT_TRUE(messages.back().second);
    }
    if (!c.endsTheViewer) {
        EXPECT_EQ(run.status, 0);
    }
    // The log still gets its closing line.
    const std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Closed: 05 Mar 2024 - 14:03:59");

    EXPECT_EQ(std::filesystem::last_write_time("test.DAT"), before);
    EXPECT_EQ(FileBytes("test.DAT"), std::string(bytes.begin(), bytes.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Archives, ViewerDamage,
    ::testing::Values(
        DamageCase{"CutInsideTheFirstLevel", damaged::CutInsideTheFirstLevel, true,
                   "ERROR: the archive test.DAT is damaged: entry ALPHA reaches past its end"},
        DamageCase{"CutInsideALaterLevel", damaged::CutInsideALaterLevel, true,
                   "ERROR: the archive test.DAT is damaged: entry BETA reaches past its end"},
        // The level list names every level: the walk over the headers meets the damage
        // before a window opens.
        DamageCase{"TruncatedAfterAnIntactLevel", damaged::TruncatedAfterAnIntactLevel, true,
                   "ERROR: the archive test.DAT is damaged: entry JUNK reaches past its end"},
        DamageCase{"TileSetCutShort", damaged::TileSetCutShort, true,
                   "ERROR: the archive test.DAT is damaged: entry BG reaches past its end"},
        DamageCase{"OverLongFirstLevel", damaged::OverLongFirstLevel, true,
                   "ERROR: the archive test.DAT is damaged: entry ALPHA expands beyond its "
                   "declared size"},
        DamageCase{"OverLongLaterLevel", damaged::OverLongLaterLevel, false,
                   "ERROR: Couldn't load level BETA!"},
        // Told at start; Page Down leads to BETA without a box.
        DamageCase{"EmptyFirstLevel", damaged::EmptyFirstLevel, false,
                   "ERROR: Couldn't load level ALPHA!"},
        // Garbage that expands to 194 bytes is a map info like any other: its tile sets are
        // missing, which the viewer draws as nothing, without a box.
        DamageCase{"GarbageInACompressedLaterLevel", damaged::GarbageInACompressedLaterLevel, false,
                   ""}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kelvarn::viewertest
