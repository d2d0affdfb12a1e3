// The window's presentation: the choice between OpenGL and the software canvas, and the
// renderer strings taken for software rasterizers.
#include "platform/presentation_choice.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kelvarn {
namespace {

// Runs ChoosePresentation over a table of settings, with and without a render node, and compares
// both fields of the result. A recognised setting decides alone and clears the fallback flag,
// while an absent, empty or unknown one leaves the choice to the render node and sets the flag. A
// separate test feeds renderer strings to IsSoftwareRasterizer.
struct ChoiceCase {
    const char* setting;
    bool renderNode;
    Presentation presentation;
    bool fallBack;
};

// GoogleTest finds this function by argument type and uses it to describe a failing case. The null
// check has to come before the look at the first character.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << "setting "
        << (!c.setting   ? "(none)"
            : *c.setting ? c.setting
                         : "(empty)")
        << ", render node " << (c.renderNode ? "yes" : "no");
}

class PresentationChoices : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(PresentationChoices, FollowTheSettingThenTheRenderNode) {
    const ChoiceCase& c = GetParam();
    PresentationChoice choice = ChoosePresentation(c.setting, c.renderNode);
    EXPECT_EQ(choice.presentation, c.presentation);
    EXPECT_EQ(choice.fallBackFromSoftwareGl, c.fallBack);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PresentationChoices,
    ::testing::Values(ChoiceCase{nullptr, true, Presentation::OpenGL, true},
                      ChoiceCase{nullptr, false, Presentation::Software, true},
                      ChoiceCase{"opengl", false, Presentation::OpenGL, false},
                      ChoiceCase{"OpenGL", true, Presentation::OpenGL, false},
                      ChoiceCase{"software", true, Presentation::Software, false},
                      ChoiceCase{"SOFTWARE", false, Presentation::Software, false},
                      // Anything else is no decision.
                      ChoiceCase{"vulkan", true, Presentation::OpenGL, true},
                      ChoiceCase{"", false, Presentation::Software, true}));

TEST(SoftwareRasterizers, AreKnownByTheirRendererStrings) {
    EXPECT_TRUE(IsSoftwareRasterizer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(IsSoftwareRasterizer("softpipe"));
    EXPECT_TRUE(IsSoftwareRasterizer("Mesa X11 swrast"));
    EXPECT_TRUE(IsSoftwareRasterizer("LLVMPIPE"));
    // Hardware drivers can mention LLVM too, so that word alone may not mark a renderer as
    // software.
    EXPECT_FALSE(IsSoftwareRasterizer("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)"));
    EXPECT_FALSE(IsSoftwareRasterizer("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
    EXPECT_FALSE(IsSoftwareRasterizer(""));
}

}  // namespace
}  // namespace kelvarn
