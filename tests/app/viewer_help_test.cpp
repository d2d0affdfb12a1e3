// The help overlay, headless: H or ? opens it over the map, H, ? or Esc closes it (Esc
// without ending the viewer), nothing else acts while it is open; and the key table as
// kelvarn-viewer --help lists it.
#include <cstring>
#include <ostream>
#include <string>

#include "app/viewer_key_help.h"
#include "app/viewer_keys.h"
#include "tests/app/viewer_fixture.h"

namespace kelvarn::viewertest {
namespace {

struct HelpCase {
    const char* name;
    Key open, close;
};
void PrintTo(const HelpCase& c, std::ostream* os) {
    *os << c.name;
}

class ViewerHelp : public ViewerTest, public ::testing::WithParamInterface<HelpCase> {};

// Open, then Right held, F6 and Tab (which do nothing), the close, then Right on the map.
TEST_P(ViewerHelp, OpensOverTheMapAndClosesWithoutQuitting) {
    const HelpCase& c = GetParam();
    WriteStandardArchive();
    ViewerRun run;
    run.keyboard = std::make_shared<ScriptedKeyboard>(
        std::vector<KeyTurn>{Turn({}, {c.open}), Turn({Key::Right}, {Key::F6, Key::Tab}),
                             Turn({}, {c.close}), Turn({}), Turn({Key::Right})},
        std::vector<PointerState>{PointerAt(100, 100), PointerAt(100, 100, false, 0, 1),
                                  PointerAt(100, 100), PointerAt(100, 100), PointerAt(100, 100)});
    run = RunWith(std::move(run), {"kelvarn-viewer", "test.DAT"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.keyboard->TurnsPolled(), 6);  // five turns and the script's end
    EXPECT_EQ(viewer->OpenPage(), InspectionPage::Map);
    EXPECT_EQ(viewer->View().ScrollX, 1);  // only the Right after the close scrolled
    EXPECT_EQ(viewer->View().ZoomFactor, 1);
    EXPECT_FALSE(viewer->View().ShowFlags);
    // The picture of the second turn shows the panel over the map; the map around it
    // stays as it was.
    ASSERT_GE(run.Pictures().size(), 3u);
    const PixelImage& first = *run.Pictures()[0];
    const PixelImage& open = *run.Pictures()[1];
    EXPECT_NE(std::memcmp(first.Data(), open.Data(), 640 * 480 * 4), 0);
    EXPECT_EQ(open.ReadPixel(20, 20), first.ReadPixel(20, 20));
    EXPECT_EQ(open.ReadPixel(45, 38), first.ReadPixel(45, 38));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewerHelp,
    ::testing::Values(HelpCase{"HThenH", kKeyH, kKeyH}, HelpCase{"HThenEsc", kKeyH, Key::Escape},
                      HelpCase{"QuestionThenQuestion", kKeyQuestion, kKeyQuestion},
                      HelpCase{"QuestionThenH", kKeyQuestion, kKeyH},
                      HelpCase{"HThenQuestion", kKeyH, kKeyQuestion}),
    [](const ::testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.name); });

TEST_F(ViewerTest, HelpIsOpenUntilItsKey) {
    WriteStandardArchive();
    Run({Turn({}, {kKeyH}), Turn({}, {Key::Return, Key::PageDown})});
    EXPECT_EQ(viewer->OpenPage(), InspectionPage::Help);
    EXPECT_EQ(viewer->CurrentLevel(), 0);
}

// Every line of the table, in order, the actions lined up two blanks after the longest keys.
TEST(KeyHelpText, ListsEveryLineOfTheTable) {
    const std::string text = KeyHelpText();
    size_t width = 0;
    for (const KeyHelpLine& line : kViewerKeyHelp) width = std::max(width, std::strlen(line.keys));
    std::string expected;
    for (const KeyHelpLine& line : kViewerKeyHelp)
        expected += "  " + std::string(line.keys) +
                    std::string(width + 2 - std::strlen(line.keys), ' ') + line.action + "\n";
    EXPECT_EQ(text, expected);
    EXPECT_NE(text.find("  H or ?  "), std::string::npos);
}

}  // namespace
}  // namespace kelvarn::viewertest
