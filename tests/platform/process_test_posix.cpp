// Process services on POSIX systems: regular-file checks, the executable's directory
// and exit hooks (run in a child process that really exits).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/process.h"
#include "platform/web_build_skip.h"
#include "tests/platform/hooks_of_child.h"

namespace kelvarn {
namespace {

TEST(IsRegularFile, OnlyExistingRegularFiles) {
    char pattern[] = "/tmp/kelvarn-proc-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string file = dir + "/ARCHIVE.DAT", latin1 = dir + "/caf\xE9.dat";
    std::ofstream(file) << "x";
    std::ofstream(latin1) << "x";
    ASSERT_EQ(mkdir((dir + "/sub.dat").c_str(), 0700), 0);

    const struct {
        std::string path;
        bool regular;
    } cases[] = {
        {file, true},
        {latin1, true},
        {dir + "\\ARCHIVE.DAT", true},  // backslashes are taken as slashes
        {dir, false},
        {dir + "/sub.dat", false},
        {dir + "/missing.dat", false},
        {"", false},
        {"/dev/null", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRegularFile(TextFromBytes(c.path)), c.regular) << c.path;

    std::remove(file.c_str());
    std::remove(latin1.c_str());
    rmdir((dir + "/sub.dat").c_str());
    rmdir(dir.c_str());
}

std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

TEST(ExecutableDirectory, IsWhereTheTestProgramLies) {
    SKIP_IN_WEB_BUILD("a module run by Node has no executable file of its own");
    // The test programs are built into the build directory.
    EXPECT_EQ(RealPath(BytesFromText(ExecutableDirectory())), RealPath(KELVARN_BUILD_DIR));

    char before[PATH_MAX];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_TRUE(ChangeToExecutableDirectory());
    char now[PATH_MAX];
    ASSERT_NE(getcwd(now, sizeof now), nullptr);
    EXPECT_EQ(RealPath(now), RealPath(KELVARN_BUILD_DIR));
    ASSERT_EQ(chdir(before), 0);
}

TEST(ExitHooks, RunInReverseOrderWhenTheProcessExits) {
    SKIP_IN_WEB_BUILD("the web build has no child processes");
    EXPECT_EQ(HooksOutputOfChild([](int fd) {
                  AddExitHook([fd] { WriteMark(fd, '1'); });
                  AddExitHook([fd] { WriteMark(fd, '2'); });
                  AddExitHook([fd] { WriteMark(fd, '3'); });
                  std::exit(0);
              }),
              "321 exit 0");
}

TEST(ExitHooks, EachHookRunsOnce) {
    SKIP_IN_WEB_BUILD("the web build has no child processes");
    // Hooks already run by RunExitHooks do not run again at exit; hooks added later,
    // also by a running hook, still run.
    EXPECT_EQ(HooksOutputOfChild([](int fd) {
                  AddExitHook([fd] { WriteMark(fd, 'a'); });
                  AddExitHook([fd] { WriteMark(fd, 'b'); });
                  RunExitHooks();
                  RunExitHooks();
                  AddExitHook([fd] { WriteMark(fd, 'c'); });
                  AddExitHook([fd] {
                      WriteMark(fd, 'd');
                      AddExitHook([fd] { WriteMark(fd, 'e'); });
                  });
                  std::exit(5);
              }),
              "badec exit 5");
}

// A log that cannot be written raises in its closing hook; the process still ends in
// order: the text on standard error (here: in the pipe), the other hooks, status 255.
TEST(ExitHooks, AHookThatRaisesEndsTheProcessWithStatus255) {
    SKIP_IN_WEB_BUILD("the web build has no child processes");
    EXPECT_EQ(HooksOutputOfChild([](int fd) {
                  AddExitHook([fd] { WriteMark(fd, 'a'); });
                  AddExitHook([] { throw std::runtime_error("Error writing to stream"); });
                  AddExitHook([fd] { WriteMark(fd, 'b'); });
                  dup2(fd, 2);
                  std::exit(0);
              }),
              "bError writing to stream\na exit 255");
}

}  // namespace
}  // namespace kelvarn
