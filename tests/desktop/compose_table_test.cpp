// The empty Compose table while SDL's video starts: the user's XCOMPOSEFILE, set or not,
// is back afterwards, also once the viewer's window is open.
#include "platform/desktop/compose_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/desktop/sdl_window_system.h"
#include "tests/desktop/desktop_support.h"

namespace kelvarn {
namespace {

using namespace desktop_test;

std::optional<std::string> ComposeFile() {
    const char* value = std::getenv("XCOMPOSEFILE");
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Sets XCOMPOSEFILE (or unsets it) for one test and puts the test's environment back.
class ComposeFileSetting : public ::testing::Test {
protected:
    void SetUp() override { saved_ = ComposeFile(); }
    void TearDown() override {
        if (saved_)
            setenv("XCOMPOSEFILE", saved_->c_str(), 1);
        else
            unsetenv("XCOMPOSEFILE");
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(ComposeFileSetting, TheUsersFileIsBackAfterwards) {
    setenv("XCOMPOSEFILE", "/home/someone/.XCompose-mine", 1);
    {
        EmptyComposeTable empty;
        EXPECT_EQ(ComposeFile(), "/dev/null");
    }
    EXPECT_EQ(ComposeFile(), "/home/someone/.XCompose-mine");
}

TEST_F(ComposeFileSetting, NoFileOfTheUsersStaysUnset) {
    unsetenv("XCOMPOSEFILE");
    {
        EmptyComposeTable empty;
        EXPECT_EQ(ComposeFile(), "/dev/null");
    }
    EXPECT_EQ(ComposeFile(), std::nullopt);
}

TEST_F(ComposeFileSetting, TheOpenWindowLeavesTheUsersSetting) {
    KELVARN_REQUIRE_DISPLAY();
    setenv("XCOMPOSEFILE", "/home/someone/.XCompose-mine", 1);
    SdlWindowSystem system;
    WindowRequest request;
    request.width = 64;
    request.height = 48;
    request.title = T(UniqueCaption("Kelvarn compose test"));
    CanvasPtr canvas = system.OpenWindow(request);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(ComposeFile(), "/home/someone/.XCompose-mine");
    unsetenv("XCOMPOSEFILE");
    SdlWindowSystem second;
    ASSERT_TRUE(second.OpenWindow(request));
    EXPECT_EQ(ComposeFile(), std::nullopt);
}

}  // namespace
}  // namespace kelvarn
