// The dialog module: found in the first folder that holds it, its load failures told, and
// the dialogs without it as the GTK dialogs are without a display.
#include "platform/desktop/dialog_module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace kelvarn {
namespace {

namespace fs = std::filesystem;

// An empty folder of its own for each test, removed afterwards.
class DialogModule : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  ("kelvarn-module-" + std::to_string(getpid()) + "-" + test->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_F(DialogModule, TheBuildFolderHoldsTheModuleBesideTheTests) {
    const std::vector<std::string> folders = DialogModuleFolders();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(fs::canonical(folders[0]), fs::canonical(KELVARN_BUILD_DIR));
    EXPECT_EQ(folders[1], folders[0] + "/../lib/kelvarn");

    std::string error;
    // A folder without the module comes first: the next one's module is taken.
    std::unique_ptr<Dialogs> dialogs =
        LoadDialogModule({folder_.string(), KELVARN_BUILD_DIR}, error);
    ASSERT_NE(dialogs, nullptr) << error;
}

TEST_F(DialogModule, NoModuleInAnyFolderIsNamed) {
    std::string error;
    EXPECT_EQ(LoadDialogModule({folder_.string(), (folder_ / "lib").string()}, error), nullptr);
    EXPECT_EQ(error, "libkelvarn-gtk-dialogs.so not found");
    EXPECT_EQ(LoadDialogModule({}, error), nullptr);
}

TEST_F(DialogModule, AFileThatDoesNotLoadStopsTheSearchWithTheLoadersReason) {
    std::ofstream(folder_ / kDialogModuleFile) << "not a shared library\n";
    std::string error;
    EXPECT_EQ(LoadDialogModule({folder_.string(), KELVARN_BUILD_DIR}, error), nullptr);
    EXPECT_NE(error.find((folder_ / kDialogModuleFile).string()), std::string::npos) << error;
    EXPECT_EQ(error.find("not found"), std::string::npos) << error;
}

TEST_F(DialogModule, WithoutTheModuleTheDialogsWriteToStandardError) {
    ModuleDialogs dialogs({folder_.string()});
    ::testing::internal::CaptureStderr();
    const Text chosen = dialogs.OpenFile(T("Open DAT File"), T("DAT Files (*.DAT):DAT"), Text());
    dialogs.Message(T("Kelvarn"), T("Map size:\t64 x 32"), true);
    dialogs.Message(T("Kelvarn"), T("second"), false);
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(chosen.empty());
    // The reason once, then each dialog as it would be without a display.
    EXPECT_EQ(written,
              "cannot load the dialogs: libkelvarn-gtk-dialogs.so not found\n"
              "Open DAT File: no display to show the file requester on\n"
              "Map size:\t64 x 32\n"
              "second\n");
}

}  // namespace
}  // namespace kelvarn
