// Process services on Windows: regular-file checks and the working folder through the
// wide APIs (names beyond the ANSI code page), the executable's folder, binary streams.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "archive/wide_path.h"
#include "platform/process.h"
#include "tools/testkit/temp_folder.h"

namespace kelvarn {
namespace {

namespace fs = std::filesystem;

// Exercises the process services with real files in fresh temporary folders. Names are held as
// UTF-8 and cross into std::filesystem through two wide-character helpers, so the ANSI code page
// plays no part in the test's own file handling. The executable-folder test changes the working
// folder of the whole process and puts it back at the end.
fs::path FromUtf8(const std::string& utf8) {
    const std::u16string wide = WidePath(TextFromBytes(utf8));
    return fs::path(std::wstring(wide.begin(), wide.end()));
}

// Inverse of FromUtf8. wchar_t has 16 bits on Windows, so copying unit by unit keeps surrogate
// pairs intact.
std::string Utf8Of(const fs::path& path) {
    const std::wstring wide = path.wstring();
    return BytesFromText(PathFromWide(std::u16string(wide.begin(), wide.end())));
}

TEST(IsRegularFile, OnlyExistingRegularFilesWhateverTheirLetters) {
    const fs::path dir = testkit::MakeTempFolder("kelvarn-proc");
    ASSERT_FALSE(dir.empty());
    const std::string base = Utf8Of(dir);
    // Latin-1, Cyrillic and a letter beyond the basic plane, as UTF-8.
    for (const char* name :
         {"ARCHIVE.DAT", "caf\xC3\xA9.dat", "\xD0\x9A\xD0\xB5.DAT", "\xF0\x9F\x8E\xAE.dat"})
        std::ofstream(FromUtf8(base + "\\" + name)) << "x";
    // A folder named like a data file, so the name alone cannot decide the answer.
    fs::create_directory(FromUtf8(base + "\\sub.dat"));

    // "cafe.dat" was not created; it would be found only if the accented letter were reduced to a
    // plain e. "NUL" names a device.
    const struct {
        std::string path;
        bool regular;
    } cases[] = {
        {base + "\\ARCHIVE.DAT", true},
        {base + "/ARCHIVE.DAT", true},
        {base + "\\caf\xC3\xA9.dat", true},
        {base + "\\\xD0\x9A\xD0\xB5.DAT", true},
        {base + "\\\xF0\x9F\x8E\xAE.dat", true},
        {base + "\\cafe.dat", false},
        {base, false},
        {base + "\\sub.dat", false},
        {base + "\\missing.dat", false},
        {"", false},
        {"NUL", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRegularFile(TextFromBytes(c.path)), c.regular) << c.path;
    // The error_code overload keeps a failed cleanup from throwing out of the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

TEST(ExecutableDirectory, IsWhereTheTestProgramLies) {
    const std::string directory = BytesFromText(ExecutableDirectory());
    ASSERT_FALSE(directory.empty());
    // equivalent compares the folders themselves, so differences in spelling or separators do not
    // matter.
    EXPECT_TRUE(fs::equivalent(FromUtf8(directory), fs::path(KELVARN_BUILD_DIR)));

    const fs::path before = fs::current_path();
    // Moves elsewhere first, so that the following change has a visible effect even if the test
    // was started in the build folder.
    fs::current_path(fs::temp_directory_path());
    EXPECT_TRUE(ChangeToExecutableDirectory());
    EXPECT_TRUE(fs::equivalent(fs::current_path(), fs::path(KELVARN_BUILD_DIR)));
    fs::current_path(before);
}

TEST(OpenStdioFile, WritesAndReadsNamesBeyondTheCodePage) {
    const fs::path dir = testkit::MakeTempFolder("kelvarn-stdio");
    ASSERT_FALSE(dir.empty());
    const Text path = TextFromBytes(Utf8Of(dir) + "\\\xD0\x96\xC3\xA9.bin");
    std::FILE* out = OpenStdioFile(path, "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::fwrite("a\nb", 1, 3, out), 3u);
    // Closing flushes the buffered bytes, which the size check below depends on. In text mode the
    // newline would become two bytes and the size 4.
    EXPECT_EQ(std::fclose(out), 0);
    EXPECT_EQ(fs::file_size(FromUtf8(BytesFromText(path))), 3u);  // no CR added
    // Mode "wb" creates a file but not its folder, so the open has to fail.
    EXPECT_EQ(OpenStdioFile(TextFromBytes(Utf8Of(dir) + "\\missing\\x.bin"), "wb"), nullptr);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace kelvarn
