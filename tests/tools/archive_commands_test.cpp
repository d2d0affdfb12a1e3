// `kelvarn list` and `kelvarn extract`, run as a user runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "archive/lzw_encoder.h"
#include "tests/tools/run_tool.h"
#include "tools/testkit/archive_writer.h"

namespace kelvarn {
namespace {

using testkit::ArchiveWriter;
using testkit::Bytes;
using testkit::EntryHeader;
using tooltest::RunTool;
using tooltest::ScratchDir;

std::string Str(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

Bytes Binary() {
    Bytes b(600);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 37);
    return b;
}

Bytes Tiles() {
    Bytes b(2000);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<uint8_t>((i / 7) % 3 == 0 ? 0x90 : i % 16);
    return b;
}

// An archive with plain and compressed entries, a name with a character beyond ASCII
// (0xE9, shown as UTF-8) and a name that looks like a path.
class ArchiveCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ArchiveWriter w;
        w.Add(0, "LEVEL1", {'m', 'a', 'p'})
            .AddCompressed(3, "TILES", Tiles())
            .Add(64, "CAF\xC9", Binary())
            .Add(64, "../escape", {'x'})
            .Add(6, "EMPTY", {})
            .AddRaw(EntryHeader(7, 0, "HOLLOW", 40));
        archive = dir.File("game.DAT");
        ASSERT_TRUE(w.WriteFile(archive));
        tilesStored = std::to_string(LzwCompress(Tiles()).size());
    }

    ScratchDir dir;
    std::string archive;
    std::string tilesStored;
};

TEST_F(ArchiveCommands, ListPrintsOneLinePerEntry) {
    struct Case {
        std::vector<std::string> typeArg;
        std::string out;
    } cases[] = {
        {{},
         "0\t3\t0\tLEVEL1\n3\t" + tilesStored +
             "\t2000\tTILES\n64\t600\t0\tCAF\xC3\x89\n64\t1\t0\t../escape\n6\t0\t0\tEMPTY\n"
             "7\t0\t40\tHOLLOW\n"},
        {{"64"}, "64\t600\t0\tCAF\xC3\x89\n64\t1\t0\t../escape\n"},
        {{"0x3"}, "3\t" + tilesStored + "\t2000\tTILES\n"},
        {{"9"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"list", archive};
        args.insert(args.end(), c.typeArg.begin(), c.typeArg.end());
        auto run = RunTool(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(ArchiveCommands, ExtractWritesExactlyTheEntrysBytes) {
    struct Case {
        std::string name, type;
        std::string bytes;
    } cases[] = {
        {"LEVEL1", "0", "map"},
        {"  level1 ", "0", "map"},
        {"tiles", "3", Str(Tiles())},
        {"CAF\xC3\x89", "64", Str(Binary())},  // the name as `list` prints it
        {"CAF\xC9", "64", Str(Binary())},      // the name's own byte
        {"hollow", "7", ""},                   // compressed with nothing stored: empty
    };
    for (const Case& c : cases) {
        auto toStdout = RunTool({"extract", archive, c.name, c.type});
        EXPECT_EQ(toStdout.status, 0) << c.name << ": " << toStdout.err;
        EXPECT_EQ(toStdout.out, c.bytes) << c.name;
        const std::string file = dir.File("out.bin");
        auto toFile = RunTool({"extract", archive, c.name, c.type, "-o", file});
        EXPECT_EQ(toFile.status, 0) << c.name;
        EXPECT_EQ(toFile.out, "");
        EXPECT_EQ(tooltest::ReadFileBytes(file), c.bytes) << c.name;
    }
}

// A name given as "" is the empty name (a name field that starts with a zero byte); only
// a name not given at all is missing.
TEST(ExtractEmptyName, LooksUpTheEntryWhoseNameIsEmpty) {
    ScratchDir dir;
    const std::string archive = dir.File("nameless.DAT");
    ASSERT_TRUE(ArchiveWriter()
                    .Add(6, "NAMED", {'n'})
                    .AddRaw(EntryHeader(6, 1, "", 0))
                    .AddRaw({'e'})
                    .WriteFile(archive));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    } cases[] = {
        {{"extract", archive, "", "6"}, 0, "e", ""},
        {{"extract", archive, "  ", "6"}, 0, "e", ""},
        {{"extract", archive, "", "3"},
         1,
         "",
         "kelvarn: no entry  of type 3 in " + archive +
             "; \"\" is an entry of type 6 (sprite names)\n"},
        {{"extract", archive, ""},
         1,
         "",
         "kelvarn: extract needs NAME and TYPE, or --all\nTry 'kelvarn extract --help' for more "
         "information.\n"},
        {{"extract", archive, "", "6", "--all", "-o", dir.File("all")},
         1,
         "",
         "kelvarn: extract --all takes no NAME or TYPE (use --type T)\n"
         "Try 'kelvarn extract --help' for more information.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size());
        const auto run = RunTool(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

TEST_F(ArchiveCommands, ExtractWritesOnlyTheFileNamed) {
    ScratchDir out;
    auto run = RunTool({"extract", archive, "../escape", "64", "-o", out.File("x.bin")});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(out.Path()))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"x.bin"});
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(out.Path()) / ".." / "escape"));
}

// The files that a folder holds, by name.
std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// Every entry (or every entry of --type) in archive order in index.json, each file in
// the folder holding the bytes that `extract` gives for the entry (empty where `extract`
// finds nothing to give); no other file, and none outside the folder.
TEST_F(ArchiveCommands, ExtractAllWritesEveryEntryAndItsIndex) {
    struct Expected {
        std::string name;
        int type;
        std::string bytes;
    };
    const std::vector<Expected> all = {
        {"LEVEL1", 0, "map"},   {"TILES", 3, Str(Tiles())}, {"CAF\xC3\x89", 64, Str(Binary())},
        {"../escape", 64, "x"}, {"EMPTY", 6, ""},           {"HOLLOW", 7, ""},
    };
    struct Case {
        std::vector<std::string> extra;
        std::vector<Expected> entries;
    } cases[] = {
        {{}, all},
        {{"--type", "64"}, {all[2], all[3]}},
        {{"--type", "9"}, {}},
    };
    for (const Case& c : cases) {
        ScratchDir out;
        const std::string folder = out.File("made/here");  // made when missing
        std::vector<std::string> args{"extract", archive, "--all", "-o", folder};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        auto run = RunTool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        const auto index = nlohmann::json::parse(tooltest::ReadFileBytes(folder + "/index.json"));
        EXPECT_EQ(index["archive"], "game.DAT");
        ASSERT_EQ(index["entries"].size(), c.entries.size());
        std::set<std::string> files{"index.json"};
        for (size_t i = 0; i < c.entries.size(); ++i) {
            const auto& e = index["entries"][i];
            EXPECT_EQ(e["name"], c.entries[i].name);
            EXPECT_EQ(e["type"], c.entries[i].type);
            const std::string file = e["file"];
            EXPECT_EQ(file.find('/'), std::string::npos) << file;
            EXPECT_NE(file[0], '.') << file;
            EXPECT_EQ(tooltest::ReadFileBytes(folder + "/" + file), c.entries[i].bytes) << file;
            files.insert(file);
        }
        EXPECT_EQ(FilesIn(folder), files);
        EXPECT_EQ(FilesIn(out.Path()), std::set<std::string>{"made"});

        // -o -: the same bytes, one entry after the other, on stdout, with the same
        // warnings.
        std::vector<std::string> streamArgs{"extract", archive, "--all", "-o", "-"};
        streamArgs.insert(streamArgs.end(), c.extra.begin(), c.extra.end());
        auto stream = RunTool(streamArgs);
        ASSERT_EQ(stream.status, 0) << stream.err;
        EXPECT_EQ(stream.err, run.err);
        std::string joined;
        for (const Expected& e : c.entries) joined += e.bytes;
        EXPECT_EQ(stream.out, joined);
    }
}

// Names that differ only in letter case get files of their own; a link planted in the
// folder under an entry's file name is replaced, never written through.
TEST_F(ArchiveCommands, ExtractAllKeepsTwinsApartAndFollowsNoLink) {
    const std::string twins = dir.File("twins.DAT");
    ASSERT_TRUE(ArchiveWriter().Add(5, "Stone", {'a'}).Add(5, "STONE", {'b'}).WriteFile(twins));
    ScratchDir out;
    const std::string outside = dir.File("outside.txt");
    ASSERT_TRUE(tooltest::WriteFileBytes(outside, "keep"));
    auto first = RunTool({"extract", twins, "--all", "-o", out.Path()});
    ASSERT_EQ(first.status, 0) << first.err;
    const auto index = nlohmann::json::parse(tooltest::ReadFileBytes(out.File("index.json")));
    ASSERT_EQ(index["entries"].size(), 2u);
    const std::string a = index["entries"][0]["file"], b = index["entries"][1]["file"];
    std::string foldedA = a, foldedB = b;
    for (auto* f : {&foldedA, &foldedB})
        for (char& ch : *f) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_NE(foldedA, foldedB);
    EXPECT_EQ(tooltest::ReadFileBytes(out.File(a)), "a");
    EXPECT_EQ(tooltest::ReadFileBytes(out.File(b)), "b");

    std::filesystem::remove(out.File(a));
    std::error_code linkError;
    std::filesystem::create_symlink(outside, out.File(a), linkError);
    if (linkError) GTEST_SKIP() << "no symbolic links on this system: " << linkError.message();
    auto again = RunTool({"extract", twins, "--all", "-o", out.Path()});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(tooltest::ReadFileBytes(outside), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(out.File(a)));
    EXPECT_EQ(tooltest::ReadFileBytes(out.File(a)), "a");
}

TEST_F(ArchiveCommands, AbsentThingsAndWrongArgumentsFailWithStatus1) {
    const std::vector<std::vector<std::string>> cases = {
        {"list", dir.File("missing.DAT")},
        {"list", dir.Path()},
        {"list", archive, "256"},
        {"list", archive, "many"},
        {"extract", archive, "LEVEL2", "0"},
        {"extract", archive, "LEVEL1", "1"},
        {"extract", dir.File("missing.DAT"), "LEVEL1", "0"},
        {"extract", archive, "LEVEL1", "zero"},
        {"extract", archive, "LEVEL1"},
        {"extract", archive, "LEVEL1", "0", "-o", dir.File("no/such/dir/out")},
        {"extract", archive, "--all"},                                   // no folder
        {"extract", archive, "LEVEL1", "0", "--all", "-o", dir.Path()},  // a name with --all
        {"extract", archive, "--all", "--type", "x", "-o", dir.Path()},
        {"extract", archive, "LEVEL1", "0", "--type", "0"},  // --type without --all
        {"extract", dir.File("missing.DAT"), "--all", "-o", dir.File("x")},
        {"extract", archive, "--all", "-o", archive},  // a file, not a folder
        {"list"},
    };
    for (const auto& args : cases) {
        auto run = RunTool(args);
        std::string shown;
        for (const auto& a : args) shown += a + ' ';
        EXPECT_EQ(run.status, 1) << shown;
        EXPECT_EQ(run.out, "") << shown;
        EXPECT_NE(run.err, "") << shown;
    }
}

// What extract writes when the archive lacks bytes: what the format defines (zeros for
// stored bytes past the end of the file; the bytes a packed stream gives), with a
// warning that says how many bytes were made up. A plain entry of size 0 is an empty
// file.
TEST_F(ArchiveCommands, ExtractWarnsAboutMissingBytes) {
    const Bytes packed = LzwCompress(Tiles());
    const Bytes binary = Binary();
    const Bytes firstTen(binary.begin(), binary.begin() + 10);
    // The archive ends 10 bytes into the data of a plain entry of 600 bytes.
    const std::string cutPlain = dir.File("cut-plain.DAT");
    ASSERT_TRUE(ArchiveWriter()
                    .AddRaw(EntryHeader(64, 600, "CUT", 0))
                    .AddRaw(firstTen)
                    .WriteFile(cutPlain));
    // A packed entry whose stored bytes stop 20 bytes short.
    const std::string cutPacked = dir.File("cut-packed.DAT");
    ASSERT_TRUE(ArchiveWriter()
                    .AddRaw(EntryHeader(3, uint16_t(packed.size()), "TILES", 2000))
                    .AddRaw(Bytes(packed.begin(), packed.end() - 20))
                    .WriteFile(cutPacked));
    // A packed entry whose codes end (end code) after 6 of its declared 40 bytes.
    const std::string shortCodes = dir.File("short.DAT");
    const Bytes six = LzwCompress(Bytes{'A', 'B', 'C', 'D', 'E', 'F'});
    ASSERT_TRUE(ArchiveWriter()
                    .AddRaw(EntryHeader(3, uint16_t(six.size()), "SHORT", 40))
                    .AddRaw(six)
                    .WriteFile(shortCodes));
    struct Case {
        std::string archive, name, type;
        size_t outSize;
        std::string warning;
    } cases[] = {
        {cutPlain, "CUT", "64", 600,
         "kelvarn: warning: entry CUT of type 64: 590 of its 600 stored bytes lie past the end "
         "of the archive; they read as zeros\n"},
        {cutPacked, "TILES", "3", 2000,
         "kelvarn: warning: entry TILES of type 3: 20 of its " + std::to_string(packed.size()) +
             " stored bytes lie past the end of the archive; they read as zeros\n"},
        {shortCodes, "SHORT", "3", 6,
         "kelvarn: warning: entry SHORT of type 3: its packed data ends after 6 of its 40 "
         "bytes; only those are written\n"},
        {archive, "EMPTY", "6", 0, ""},
    };
    for (const Case& c : cases) {
        const std::string out = dir.File("out-" + c.name);
        auto run = RunTool({"extract", c.archive, c.name, c.type, "-o", out});
        EXPECT_EQ(run.status, 0) << c.name << run.err;
        EXPECT_EQ(run.err, c.warning);
        EXPECT_EQ(tooltest::ReadFileBytes(out).size(), c.outSize) << c.name;
    }
    // The bytes present are kept, the missing ones are zeros.
    const std::string plain = tooltest::ReadFileBytes(dir.File("out-CUT"));
    EXPECT_EQ(plain.substr(0, 10), Str(firstTen));
    EXPECT_EQ(plain.substr(10), std::string(590, '\0'));
}

TEST_F(ArchiveCommands, EmptyArchiveListsNothing) {
    const std::string empty = dir.File("empty.DAT");
    ASSERT_TRUE(ArchiveWriter().WriteFile(empty));
    auto run = RunTool({"list", empty});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

// A damaged archive ends the tool with a message that says where, and status 255.
TEST_F(ArchiveCommands, StreamErrorsEndWithStatus255) {
    // A stored size past the end of the file: the next header read fails.
    Bytes cut = ArchiveWriter().Add(0, "A", {1}).AddRaw(EntryHeader(0, 100, "B", 0)).Build();
    const std::string cutPath = dir.File("cut.DAT");
    ASSERT_TRUE(tooltest::WriteFileBytes(cutPath, Str(cut) + std::string(40, '\0')));
    // Codes that expand past the room of 256 bytes behind the expected size.
    std::vector<int> codes{65};
    for (int c = 257; c <= 556; ++c) codes.push_back(c);
    codes.push_back(256);
    Bytes packed = PackLzwCodes(codes);
    const std::string overPath = dir.File("over.DAT");
    ASSERT_TRUE(ArchiveWriter()
                    .AddRaw(EntryHeader(64, static_cast<uint16_t>(packed.size()), "OVER", 45194))
                    .AddRaw(packed)
                    .WriteFile(overPath));
    // Entry B's header at offset 38 claims 100 bytes where 40 follow.
    const std::string damaged =
        "kelvarn: " + cutPath +
        ": not a DAT archive, or damaged (an entry reaches past the end at offset 38)\n";
    const std::string over =
        "kelvarn: " + overPath + ": entry OVER expands beyond its declared size\n";
    struct Case {
        std::vector<std::string> args;
        std::string err;
        std::string out;  // list and extract --all -o - stream the entries before the damage
    } cases[] = {
        {{"list", cutPath}, damaged, "0\t1\t0\tA\n0\t100\t0\tB\n"},
        {{"list", cutPath, "--long"}, damaged, ""},
        {{"extract", cutPath, "C", "0"}, damaged, ""},
        {{"extract", cutPath, "--all", "-o", dir.File("cut-all")},
         "kelvarn: warning: entry B of type 0: 60 of its 100 stored bytes lie past the end of "
         "the archive; they read as zeros\n" +
             damaged,
         ""},
        // One stream: the entries before the damage, as list writes the lines before it.
        {{"extract", cutPath, "--all", "-o", "-"},
         "kelvarn: warning: entry B of type 0: 60 of its 100 stored bytes lie past the end of "
         "the archive; they read as zeros\n" +
             damaged,
         "\x01" + std::string(100, '\0')},
        {{"info", cutPath}, damaged, ""},
        {{"extract", overPath, "OVER", "64"}, over, ""},
        {{"extract", overPath, "--all", "-o", dir.File("over-all")}, over, ""},
        {{"sprite", overPath, "OVER", "-o", dir.File("over.png")}, over, ""},
    };
    for (const Case& c : cases) {
        auto run = RunTool(c.args);
        EXPECT_EQ(run.status, 255) << c.args[0];
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, c.out);
    }
}

TEST(ArchiveCommandsHelp, EachCommandDescribesItsArguments) {
    for (const char* command : {"list", "extract"}) {
        auto run = RunTool({command, "--help"});
        EXPECT_EQ(run.status, 0) << command;
        EXPECT_NE(run.out.find("ARCHIVE"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("TYPE"), std::string::npos) << run.out;
    }
}

}  // namespace
}  // namespace kelvarn
