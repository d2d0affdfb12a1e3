// Every kelvarn command that writes, against outputs that fail: /dev/full as -o and as
// standard output, a folder that does not exist, a folder the user may not write (run
// as nobody when the test runs as root), and a file size limit hit half-way. Each
// failure is a message with the reason and a non-zero status, and no file is left under
// the output's name (nor a temporary one beside it).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/pixel_image.h"
#include "platform/png_io.h"
#include "tests/tools/run_tool.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/level_builder.h"
#include "tools/testkit/sprite_builder.h"
#include "tools/testkit/tile_set_builder.h"

namespace kelvarn {
namespace {

using testkit::ArchiveWriter;
using testkit::Bytes;
using testkit::LevelBuilder;
using tooltest::ReadFileBytes;
using tooltest::RunProgram;
using tooltest::ScratchDir;
using tooltest::ToolRun;
using tooltest::WriteFileBytes;

// A command with "OUT" where its output path goes ("OUT.bmp" where the name must end in
// .bmp); byteOutput when standard output is its output without -o.
struct WriteCommand {
    std::string label;
    std::vector<std::string> args;
    bool byteOutput;
};

const WriteCommand kCommands[] = {
    {"list", {"list", "IN/game.DAT"}, true},
    {"list_long", {"list", "IN/game.DAT", "--long"}, true},
    {"info", {"info", "IN/game.DAT"}, true},
    {"level", {"level", "IN/game.DAT", "L1"}, true},
    {"extract", {"extract", "IN/game.DAT", "BLOB", "9", "-o", "OUT"}, true},
    {"tileset", {"tileset", "IN/game.DAT", "BG", "3", "-o", "OUT"}, false},
    {"sprite", {"sprite", "IN/game.DAT", "HERO", "-o", "OUT"}, false},
    {"render", {"render", "IN/game.DAT", "L1", "-o", "OUT"}, false},
    {"render_bmp", {"render", "IN/game.DAT", "L1", "-o", "OUT.bmp"}, false},
    {"view", {"view", "IN/game.DAT", "-o", "OUT"}, false},
    {"rle_decode", {"rle", "decode", "IN/data.rle", "-o", "OUT"}, true},
    {"rle_encode", {"rle", "encode", "IN/data.bin", "-o", "OUT"}, true},
    {"rleb_decode", {"rleb", "decode", "IN/data.rleb", "--flag", "0xFF", "-o", "OUT"}, true},
    {"rlew_decode", {"rlew", "decode", "IN/data.rlew", "--flag", "0xFFFF", "-o", "OUT"}, true},
    {"rlew_expand", {"rlew", "expand", "IN/data.rlew", "--flag", "0xFFFF", "-o", "OUT"}, true},
    {"planar_decode",
     {"planar", "decode", "IN/data.bin", "--layout", "planes", "--width-bytes", "1", "--height",
      "2", "-o", "OUT"},
     false},
    {"planar_encode", {"planar", "encode", "IN/pic.png", "--layout", "planes", "-o", "OUT"}, true},
    {"pic", {"pic", "IN/pic.pic", "-o", "OUT"}, false},
    {"pics_json", {"pics", "IN/pics.pics", "-o", "OUT"}, true},
    {"pics_image", {"pics", "IN/pics.pics", "--image", "0", "-o", "OUT"}, false},
    {"rle_picture",
     {"rle-picture", "IN/data.rle", "--width-bytes", "1", "--height", "1", "-o", "OUT"},
     false},
};

// Where the output goes.
enum class Target { DevFullOption, DevFullStdout, MissingFolder, ReadOnlyFolder };

struct Case {
    WriteCommand command;
    Target target;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.command.label << " to target " << int(c.target);
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    static const char* kTargets[] = {"DevFullOption", "DevFullStdout", "MissingFolder",
                                     "ReadOnlyFolder"};
    return info.param.command.label + "_" + kTargets[int(info.param.target)];
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const WriteCommand& c : kCommands) {
        const bool hasOption = std::find(c.args.begin(), c.args.end(), "-o") != c.args.end();
        for (Target t : {Target::DevFullOption, Target::DevFullStdout, Target::MissingFolder,
                         Target::ReadOnlyFolder}) {
            if (t == Target::DevFullStdout ? c.byteOutput : hasOption) cases.push_back({c, t});
        }
    }
    return cases;
}

// The inputs of every command, readable by everyone, in a folder readable by everyone.
class WriteFailureInputs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.Path().empty());
        std::filesystem::permissions(dir.Path(), std::filesystem::perms(0755));
        in = dir.File("in");
        std::filesystem::create_directory(in);
        ArchiveWriter writer;
        LevelBuilder("L1")
            .Size(2, 2)
            .Tiles("BG", "FG", "BONUS")
            .Actor(1, 16, 16, "HERO")
            .SpriteNames({"HERO"})
            .AddTo(writer);
        writer.Add(3, "BG", testkit::BuildTileSet(40, [](int t, int, int) { return t % 16; }));
        writer.Add(64, "HERO", testkit::SolidSpriteEntry(8, 2, 0, 0, 12));
        writer.Add(9, "BLOB", Bytes(5000, 0x41));
        ASSERT_TRUE(writer.WriteFile(in + "/game.DAT"));
        ASSERT_TRUE(WriteFileBytes(in + "/data.bin", std::string(100000, 'x')));
        // 4 decoded bytes: one repeat packet of 4 bytes 'Z' (control 1 = 4 copies).
        ASSERT_TRUE(WriteFileBytes(in + "/data.rle", std::string("\x04\0\0\0\x01Z", 6)));
        ASSERT_TRUE(WriteFileBytes(in + "/data.rleb", std::string("\x05\0\0\0\xff\x05"
                                                                  "A",
                                                                  7)));
        ASSERT_TRUE(
            WriteFileBytes(in + "/data.rlew", std::string("\x06\0\0\0\xff\xff\x03\0AB", 10)));
        ASSERT_TRUE(
            WriteFileBytes(in + "/pic.pic", std::string("PIC\0\x01\0\x01\0\x0f\0\0\0", 12)));
        std::string pics(48, '\0');
        pics[44] = 1;  // ImageCount: one image of 1 x 1 bytes
        pics += std::string("\x01\0\x01\0\0\0\0\0IMG\0\0\0\0\0", 16);
        ASSERT_TRUE(WriteFileBytes(in + "/pics.pics", pics));
        ASSERT_TRUE(WritePng(*CreatePixelImage(8, 2), TextFromBytes(in + "/pic.png")));
    }

    // Runs the tool, as nobody when asNobody and the test runs as root.
    ToolRun Run(const std::vector<std::string>& args, bool asNobody,
                const std::string& stdoutPath = {}) const {
        if (!asNobody || geteuid() != 0) return RunProgram(KELVARN_TOOL, args, {}, stdoutPath);
        std::vector<std::string> wrapped{"--reuid=65534", "--regid=65534", "--clear-groups",
                                         KELVARN_TOOL};
        wrapped.insert(wrapped.end(), args.begin(), args.end());
        return RunProgram("/usr/bin/setpriv", wrapped, {}, stdoutPath);
    }

    ScratchDir dir;
    std::string in;
};

class WriteFailures : public WriteFailureInputs, public ::testing::WithParamInterface<Case> {
protected:
    std::vector<std::string> Arguments(const std::string& out, bool dropOutput) const {
        std::vector<std::string> args;
        const std::vector<std::string>& from = GetParam().command.args;
        for (size_t i = 0; i < from.size(); ++i) {
            if (dropOutput && from[i] == "-o") {
                ++i;
                continue;
            }
            const std::string& a = from[i];
            const bool output = a == "OUT" || a == "OUT.bmp";
            args.push_back(output ? out : a.rfind("IN/", 0) == 0 ? in + a.substr(2) : a);
        }
        return args;
    }
};

TEST_P(WriteFailures, FailWithTheReasonAndLeaveNoFile) {
    const Target target = GetParam().target;
    std::string out = "/dev/full", shownName = "/dev/full", reason = "No space left on device";
    std::string stdoutPath, folder;
    if (target == Target::DevFullStdout) {
        stdoutPath = "/dev/full";
        shownName = "standard output";
    } else if (target == Target::MissingFolder) {
        folder = dir.File("missing");
        out = shownName = folder + "/out.bin";
        reason = "No such file or directory";
    } else if (target == Target::ReadOnlyFolder) {
        folder = dir.File("readonly");
        std::filesystem::create_directory(folder);
        // Root-owned and not writable by others; a non-root test user takes its own
        // write permission away instead.
        std::filesystem::permissions(folder, std::filesystem::perms(geteuid() == 0 ? 0755 : 0555));
        out = shownName = folder + "/out.bin";
        reason = "Permission denied";
    }
    const std::vector<std::string>& args = GetParam().command.args;
    if (std::find(args.begin(), args.end(), "OUT.bmp") != args.end()) {
        // A BMP is written for names that end in .bmp: /dev/full under such a name.
        if (target == Target::DevFullOption) {
            out = dir.File("full.bmp");
            std::filesystem::create_symlink("/dev/full", out);
        } else {
            out += ".bmp";
        }
        shownName = out;
    }
    const ToolRun run = Run(Arguments(out, target == Target::DevFullStdout),
                            target == Target::ReadOnlyFolder, stdoutPath);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("kelvarn: cannot write " + shownName + ": " + reason + "\n"),
              std::string::npos)
        << run.err;
    if (!folder.empty() && std::filesystem::exists(folder)) {
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << "something was left in " << folder;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWritingCommand, WriteFailures, ::testing::ValuesIn(AllCases()),
                         CaseName);

// extract --all into a folder the user may not write: the first entry's file fails with
// the reason, and nothing is left in the folder (no index.json either).
TEST_F(WriteFailureInputs, ExtractAllIntoAReadOnlyFolder) {
    const std::string folder = dir.File("readonly");
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, std::filesystem::perms(geteuid() == 0 ? 0755 : 0555));
    const ToolRun run = Run({"extract", in + "/game.DAT", "--all", "-o", folder}, true);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kelvarn: cannot write " + folder + "/L1.0.bin: Permission denied\n");
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// A write that fails half-way (the file size limit) keeps the file that was there.
TEST(WriteFailure, HalfWayKeepsTheOldFileWhole) {
    ScratchDir dir;
    ArchiveWriter writer;
    writer.Add(9, "BLOB", Bytes(60000, 0x41));
    const std::string archive = dir.File("game.DAT"), out = dir.File("out.bin");
    ASSERT_TRUE(writer.WriteFile(archive));
    ASSERT_TRUE(WriteFileBytes(out, "old contents"));
    const ToolRun run = RunProgram("/usr/bin/prlimit", {"--fsize=30000", KELVARN_TOOL, "extract",
                                                        archive, "BLOB", "9", "-o", out});
    ASSERT_NE(run.status, 0);
    EXPECT_EQ(run.err, "kelvarn: cannot write " + out + ": File too large\n");
    EXPECT_EQ(ReadFileBytes(out), "old contents");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              2);
}

}  // namespace
}  // namespace kelvarn
