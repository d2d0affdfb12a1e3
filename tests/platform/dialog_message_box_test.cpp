// The message box service over dialogs: texts reach the dialogs' message box under the
// caption in force, or standard error without dialogs.
#include "platform/dialog_message_box.h"

#include <gtest/gtest.h>

#include "platform/web_build_skip.h"

namespace kelvarn {
namespace {

// Sends texts through the message box service and checks where they come out. With dialogs, each
// message carries the caption in force when it was shown, so a later SetCaption leaves the first
// one alone, and the error flag is passed on unchanged. Without dialogs the text goes to standard
// error instead.
TEST(DialogMessageBox, ShowsTextsUnderTheCaptionInForce) {
    auto dialogs = std::make_shared<RecordingDialogs>();
    DialogMessageBox box(dialogs, T("Kelvarn Level Viewer v1.0"));
    box.Show(T("WARNING: short entry"), false);
    box.SetCaption(T("Kelvarn Level Viewer v1.0 - GAME.DAT"));
    box.Show(T("ERROR: Couldn't load tile graphics!"), true);
    ASSERT_EQ(dialogs->messages.size(), 2u);
    EXPECT_EQ(dialogs->messages[0].caption, T("Kelvarn Level Viewer v1.0"));
    EXPECT_EQ(dialogs->messages[0].text, T("WARNING: short entry"));
    EXPECT_FALSE(dialogs->messages[0].error);
    EXPECT_EQ(dialogs->messages[1].caption, T("Kelvarn Level Viewer v1.0 - GAME.DAT"));
    EXPECT_EQ(dialogs->messages[1].text, T("ERROR: Couldn't load tile graphics!"));
    EXPECT_TRUE(dialogs->messages[1].error);
}

TEST(DialogMessageBox, WithoutDialogsWritesToStandardError) {
    SKIP_IN_WEB_BUILD("standard error of a module is not a file descriptor to capture");
    DialogMessageBox box(nullptr, T("Viewer"));
    ::testing::internal::CaptureStderr();
    // The character U+00E9 is written as the two UTF-8 bytes C3 A9, and a newline ends the text.
    // The caption is not part of the output.
    box.Show(T("WARNING: caf\xE9"), false);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "WARNING: caf\xC3\xA9\n");
}

}  // namespace
}  // namespace kelvarn
