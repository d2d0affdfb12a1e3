// `kelvarn import-level` run as a user runs it: levels exported to Tiled come back byte
// for byte, edits made to the map come back as the values the viewer draws, and maps that
// do not fit the level are refused without writing anything.
#include <cctype>

#include "platform/process.h"
#include "tests/tools/import_level_fixture.h"

namespace kelvarn::tooltest {
namespace {

// The parameter tells whether the copy of the tool has the flag tile set.
class ImportLevelRoundTrip : public ImportLevelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ImportLevelRoundTrip, UnchangedMapsGiveTheSameArchive) {
    // The first pass uses the fixture's archive with its damaged LEVEL2, the second the demo
    // archive from the build folder, copied over it.
    for (const bool demo : {false, true}) {
        if (demo)
            std::filesystem::copy_file(KELVARN_BUILD_DIR "/demo.DAT", archive_,
                                       std::filesystem::copy_options::overwrite_existing);
        // Clears the maps of the previous pass, which would otherwise be listed below and imported
        // into an archive they do not come from. On the first pass there is nothing to remove,
        // which is no error.
        std::filesystem::remove_all(out_);
        Export(GetParam());
        for (const auto& entry : std::filesystem::directory_iterator(out_ + "/levels")) {
            if (entry.path().extension() != ".tmx") continue;
            const ToolRun run = Import(entry.path().string());
            ASSERT_EQ(run.status, 0) << entry.path() << run.err;
            EXPECT_EQ(run.out, entry.path().stem().string() + ": 0 cells and 0 actors changed\n");
            // Equal bytes mean that compressed entries, short planes, list fragments and trailing
            // bytes all pass through untouched when nothing was edited.
            EXPECT_EQ(ReadFileBytes(output_), ReadFileBytes(archive_)) << entry.path();
            EXPECT_EQ(tool_->Run({"diff", archive_, output_}).out, "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FlagTiles, ImportLevelRoundTrip, ::testing::Values(true, false),
                         [](const auto& info) {
                             return info.param ? "WithFlags" : "WithoutFlags";
                         });

TEST_F(ImportLevelTest, EditedCellsTakeTheValuesTheViewerDraws) {
    Export();
    MapText map = Map("LEVEL1");
    // A gid in the map is the first gid of its tile set plus the tile number, and 0 stands for an
    // empty cell.
    const uint32_t bg = map.FirstGid("BG.tsx"), fg = map.FirstGid("FG.tsx"),
                   flags = map.FirstGid("flags.tsx");
    // A background cell holds the tile in its low 9 bits and the flag above them. The two come
    // from separate layers, so editing one must leave the other as it was.
    map.SetCell("background", 1, 0, bg + 9);    // flag 2 stays
    map.SetCell("flags", 0, 0, flags + 9);      // frame 3 stays
    map.SetCell("background", 2, 0, 0);         // empty: frame 0, flag 127 stays
    map.SetCell("foreground", 0, 1, fg + 6);    // foreground tile 6
    map.SetCell("foreground", 2, 1, 0);         // empty
    map.SetCell("foreground", 4, 3, fg + 127);  // the last storable foreground tile
    const ToolRun run = ImportEdited(map);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "LEVEL1: 6 cells and 0 actors changed\n");

    const QuarlMapPtr before = Level(archive_, "LEVEL1"), after = Level(output_, "LEVEL1");
    ASSERT_TRUE(before && after);
    // Copies of the planes before the import. Only the edited cells are changed below, so the
    // comparison also proves that every other cell stayed.
    std::vector<uint16_t> background = before->Planes[0], foreground = before->Planes[1];
    // 9 + 2 * 512 = 1033.
    background[1] = 9 | 2 << 9;
    // 3 + 9 * 512 = 4611.
    background[0] = 3 | 9 << 9;
    background[2] = 127 << 9;
    // Cells run row by row, five to a row, so (0, 1) is index 5. Tiles of the foreground set are
    // stored with 128 added: 128 + 6 = 134.
    foreground[5] = 134;
    foreground[7] = 0;
    // (4, 3) is index 3 * 5 + 4 = 19, and 128 + 127 = 255 is the most a byte can hold.
    foreground[19] = 255;
    EXPECT_EQ(after->Planes[0], background);
    EXPECT_EQ(after->Planes[1], foreground);  // the bonus cell the map cannot show kept 5
    // Index 6 is cell (1, 1). The map shows it as empty, yet an untouched empty cell must not be
    // written back as 0.
    EXPECT_EQ(after->Planes[1][6], 5);
    const std::string diff = tool_->Run({"diff", archive_, output_}).out;
    EXPECT_NE(diff.find("1 LEVEL1: stored "), std::string::npos) << diff;
    // The text runs across the line break, which ties the first count to the background entry of
    // type 1 and puts the foreground entry of type 2 right after it.
    EXPECT_NE(diff.find(", 3 cells changed\n2 LEVEL1: stored "), std::string::npos) << diff;
    EXPECT_NE(diff.find(", 3 cells changed\n"), std::string::npos) << diff;
    EXPECT_EQ(std::count(diff.begin(), diff.end(), '\n'), 2) << diff;
}

// The content of an entry of the archive at path; empty when there is none.
Bytes Entry(const std::string& path, const std::string& name, int type) {
    MemoryStreamPtr entry = OpenDatEntry(TextFromBytes(path), TextFromBytes(name), type);
    // The bytes are copied out, so the result stays usable after the stream is gone.
    return entry ? Bytes(entry->Data(), entry->Data() + entry->Size()) : Bytes{};
}

// The fixed offsets of an actor record: the length word, the first skipped word, the type
// and the position.
uint16_t RecordWord(const Bytes& list, size_t record, size_t offset) {
    // Low byte first: the bytes 0x34 and 0x12 give 0x1234. record is the byte position where the
    // record starts in the list, not its number, and nothing checks the bounds, so callers check
    // the size of the list beforehand.
    return static_cast<uint16_t>(list[record + offset] | list[record + offset + 1] << 8);
}

TEST_F(ImportLevelTest, MovedAndAddedActorsKeepTheirRecords) {
    Export();
    MapText map = Map("LEVEL1");
    // HERO (hot spot 2, 4; 6 high) hangs from (14, 34); GHOST's text box starts at (40, 8).
    map.Replace("x=\"14\" y=\"34\"", "x=\"30.4\" y=\"33.6\"");
    // Matches GHOST alone, since HERO has type 1.
    map.Replace("<property name=\"ActorType\" type=\"int\" value=\"2\"/>",
                "<property name=\"ActorType\" type=\"int\" value=\"6\"/>");
    // The new object has no name and no property but its type; the sprite name has to come from
    // its gid, the first tile of the sprite set, which is HERO.
    map.Replace(" </objectgroup>",
                "  <object id=\"9\" gid=\"" + std::to_string(map.FirstGid("sprites.tsx")) +
                    "\" x=\"100\" y=\"50\" width=\"8\" height=\"6\">\n   <properties>\n"
                    "    <property name=\"ActorType\" type=\"int\" value=\"9\"/>\n"
                    "   </properties>\n  </object>\n </objectgroup>");
    const ToolRun run = ImportEdited(map);
    ASSERT_EQ(run.status, 0) << run.err;
    // One actor moved, one given another type and one added.
    EXPECT_EQ(run.out, "LEVEL1: 0 cells and 3 actors changed\n");

    const QuarlMapPtr after = Level(output_, "LEVEL1");
    ASSERT_TRUE(after);
    ASSERT_EQ(after->Actors.size(), 3u);
    const auto fields = [](const TQuarlActor& a) {
        return std::make_tuple(a.ActorType, a.PosX, a.PosY, Utf8FromText(a.SpriteFile));
    };
    // The map gives the sprite's left and bottom edges. x is 30.4 + 2 = 32.4 and y is 33.6 - 6 + 4
    // = 31.6, so both round to 32.
    EXPECT_EQ(fields(*after->Actors[0]), std::make_tuple(1, 32, 32, std::string("HERO")));
    // GHOST has no sprite, so its position is taken from the map without a hot spot.
    EXPECT_EQ(fields(*after->Actors[1]), std::make_tuple(6, 40, 8, std::string("GHOST")));
    // By the same rule x is 100 + 2 = 102 and y is 50 - 6 + 4 = 48.
    EXPECT_EQ(fields(*after->Actors[2]), std::make_tuple(9, 102, 48, std::string("HERO")));

    // The skipped words and the name fields of the kept records stay; the new record has
    // the first record's name field and zero words.
    const Bytes bytes = Entry(output_, "LEVEL1", 7);
    // The list starts with a 2-byte marker, and each record has 44 fixed bytes before its name
    // field. The second record starts at 2 + 44 + 31 = 77 and the third at 77 + 44 + 6 = 127.
    const size_t second = 2 + 44 + 31, third = second + 44 + 6;
    // An ASSERT, because the reads below would run past the end of a shorter list. The expected
    // size is 127 + 75 = 202 bytes.
    ASSERT_EQ(bytes.size(), third + 44 + 31);
    // The length word counts the whole record, fixed part and name field together.
    EXPECT_EQ(RecordWord(bytes, 2, 0), 44 + 31);
    EXPECT_EQ(RecordWord(bytes, 2, 2), 0x1234);
    EXPECT_EQ(RecordWord(bytes, second, 0), 44 + 6);
    EXPECT_EQ(RecordWord(bytes, second, 2), 7);
    EXPECT_EQ(RecordWord(bytes, third, 0), 44 + 31);
    EXPECT_EQ(RecordWord(bytes, third, 2), 0);

    const std::string diff = tool_->Run({"diff", archive_, output_}).out;
    EXPECT_NE(diff.find("7 LEVEL1: stored "), std::string::npos) << diff;
    EXPECT_NE(diff.find(", 3 actors changed\n"), std::string::npos) << diff;
    // The planes were not edited, so the actor list is the only entry listed.
    EXPECT_EQ(std::count(diff.begin(), diff.end(), '\n'), 1) << diff;
}

TEST_F(ImportLevelTest, ARemovedActorLeavesTheOthersTheirRecords) {
    Export();
    MapText map = Map("LEVEL1");
    const std::string text = map.Text();
    // Cuts out HERO's whole object element. 12 is the length of the closing line with its two
    // spaces and line break, which find leaves out because it returns where the match begins.
    const size_t begin = text.find("  <object id=\"1\""),
                 end = text.find("  </object>\n", begin) + 12;
    map.Replace(text.substr(begin, end - begin), "");
    const ToolRun run = ImportEdited(map);
    ASSERT_EQ(run.status, 0) << run.err;
    // Actors are compared by their place in the list: the first place now holds GHOST instead of
    // HERO, and the second is gone.
    EXPECT_EQ(run.out, "LEVEL1: 0 cells and 2 actors changed\n");  // one removed, one moved up
    const Bytes before = Entry(archive_, "LEVEL1", 7);
    const Bytes after = Entry(output_, "LEVEL1", 7);
    // GHOST's record, skipped words and all, now follows the marker.
    EXPECT_EQ(Bytes(after.begin() + 2, after.end()),
              Bytes(before.begin() + 2 + 44 + 31, before.end()));
}

TEST_F(ImportLevelTest, DamagedEntriesAreRewrittenWholeOnlyWhenChanged) {
    Export();
    MapText map = Map("LEVEL2");
    // Cell (2, 1) is the last of the 3 x 2 plane, the very one whose byte the archive lacks.
    map.SetCell("foreground", 2, 1, map.FirstGid("FG.tsx") + 1);
    const ToolRun run = ImportEdited(map, "LEVEL2");
    ASSERT_EQ(run.status, 0) << run.err;
    Bytes plane = Entry(archive_, "LEVEL2", 2);
    // Two leading bytes and five cells instead of six.
    ASSERT_EQ(plane.size(), 2u + 5);
    // Tile 1 of the foreground set, stored as 128 + 1.
    plane.push_back(129);  // grown to its full length by the changed last cell
    EXPECT_EQ(Entry(output_, "LEVEL2", 2), plane);
    // The actor list with its fragment stays as it was.
    EXPECT_EQ(Entry(output_, "LEVEL2", 7), Entry(archive_, "LEVEL2", 7));
    // The marker, one record with the 5-byte name field of HERO, and the 3 bytes of the fragment.
    EXPECT_EQ(Entry(output_, "LEVEL2", 7).size(), 2u + 44 + 5 + 3);
}

struct Refusal {
    const char* what;
    // May be empty: the map is then imported as exported, and the arguments in extra cause the
    // refusal.
    std::function<void(MapText&)> edit;
    const char* message;
    // The default lets most cases leave this member out.
    std::vector<std::string> extra = {};
};

void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.what;
}

class ImportLevelRefusal : public ImportLevelTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ImportLevelRefusal, WritesNothing) {
    const Refusal& r = GetParam();
    Export();
    MapText map = Map("LEVEL1");
    if (r.edit) r.edit(map);
    ASSERT_TRUE(WriteFileBytes(MapPath("LEVEL1"), map.Text()));
    // Kept to show that a refusal changes neither archive: NEW.DAT does not appear and the old one
    // keeps its bytes.
    const std::string before = ReadFileBytes(archive_);
    const ToolRun run = Import(MapPath("LEVEL1"), r.extra);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(r.message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(output_));
    EXPECT_EQ(ReadFileBytes(archive_), before);
    // No name starting with a dot may be left in the folder, as a temporary file of a broken-off
    // write might be.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportLevelRefusal,
    ::testing::Values(
        Refusal{"another level's map",
                nullptr,
                "the map uses the tile set BG.tsx, which is not one of level LEVEL2's",
                {"--level", "LEVEL2"}},
        Refusal{"a missing layer",
                [](MapText& m) { m.Replace("name=\"flags\"", "name=\"notes\""); },
                "the map has no tile layer 'flags'"},
        Refusal{"a missing object layer",
                [](MapText& m) { m.Replace("name=\"actors\"", "name=\"things\""); },
                "the map has no object layer 'actors'"},
        Refusal{"another level's tile set",
                [](MapText& m) { m.Replace("/BG.tsx\"", "/BG2.tsx\""); },
                "the map uses the tile set BG2.tsx, which is not one of level LEVEL1's"},
        Refusal{"a tile in the wrong layer",
                [](MapText& m) { m.SetCell("background", 3, 2, m.FirstGid("FG.tsx")); },
                "background layer, cell (3, 2): a tile of the foreground tile set"},
        // The cells' tile numbers as exported, in sets that no longer start there.
        Refusal{"the first gids of the flags and the sprites swapped",
                [](MapText& m) {
                    const std::string flags = std::to_string(m.FirstGid("flags.tsx")),
                                      sprites = std::to_string(m.FirstGid("sprites.tsx"));
                    m.Replace("firstgid=\"" + flags + "\"", "firstgid=\"" + sprites + "\"");
                    m.Replace("firstgid=\"" + sprites + "\" source=\"../tilesets/sprites.tsx\"",
                              "firstgid=\"" + flags + "\" source=\"../tilesets/sprites.tsx\"");
                },
                "flags layer, cell (1, 0): tile number"},
        Refusal{"a flipped tile", [](MapText& m) { m.SetCell("background", 0, 3, 0x80000001u); },
                "background layer, cell (0, 3): a flipped or rotated tile"},
        Refusal{"a background tile beyond 511",
                [](MapText& m) { m.SetCell("background", 0, 3, m.FirstGid("BG.tsx") + 515); },
                "background tile 515, which a cell cannot hold (0-511)"},
        Refusal{"a foreground tile beyond 127",
                [](MapText& m) { m.SetCell("foreground", 0, 3, m.FirstGid("FG.tsx") + 130); },
                "foreground tile 130, which a cell cannot hold (0-127)"},
        Refusal{"an actor without ActorType",
                [](MapText& m) {
                    m.Replace("<property name=\"ActorType\"", "<property name=\"Kind\"");
                },
                "object 1 (HERO): no ActorType property"},
        Refusal{"an actor moved off the map's origin",
                [](MapText& m) { m.Replace("x=\"14\" y=\"34\"", "x=\"-9\" y=\"34\""); },
                "object 1 (HERO): the actor's position (-7, 32) lies outside 0-65535"},
        Refusal{"not XML", [](MapText& m) { m.Replace("</map>", ""); },
                "the file is not well-formed XML"},
        Refusal{"a layer with a cell more than the map",
                [](MapText& m) { m.Replace("\n</data>", ",1\n</data>"); },
                "holds more than the 20 cells of the 5 x 4 map"},
        Refusal{"more objects than an actor list holds",
                [](MapText& m) {
                    std::string objects;
                    for (size_t i = 0; i < kMostListedActors; ++i)
                        objects +=
                            "<object id=\"" + std::to_string(100 + i) + "\" x=\"0\" y=\"0\"/>";
                    m.Replace("</objectgroup>", objects + "</objectgroup>");
                },
                "object layer 'actors' holds more than 1489 objects; an actor list holds at most "
                "1489 actors"}));

// A PNG header: the signature and an IHDR chunk of width x height (8-bit RGBA, its CRC
// not made), then bytes that are no image data.
std::string PngHeader(uint32_t width, uint32_t height) {
    std::string png("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    for (const uint32_t word : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>(word >> shift);
    return png + std::string("\x08\x06\0\0\0", 5) + std::string(64, '\x55');
}

// A map, atlas or picture that cannot be what the import needs is refused before it is
// decoded or read at all, its size named; the archive is never written.
struct InputRefusal {
    const char* what;
    const char* command;
    std::function<void(const std::string& path)> make;
    std::string message;  // after "kelvarn: ", PATH standing for the input's path
};

void PrintTo(const InputRefusal& r, std::ostream* os) {
    *os << r.what;
}

class ImportInputRefusal : public ImportLevelTest,
                           public ::testing::WithParamInterface<InputRefusal> {};

TEST_P(ImportInputRefusal, NamesTheSizeAndWritesNothing) {
    const InputRefusal& r = GetParam();
    Export();
    const std::string input = dir_.File("input");
    r.make(input);
    const ToolRun run = ImportFrom(r.command, input);
    EXPECT_EQ(run.status, 1);
    std::string message = r.message;
    message.replace(message.find("PATH"), 4, input);
    EXPECT_EQ(run.err, "kelvarn: " + message + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(output_));
}

// A sparse file of 1 GiB, larger than any map or picture to import.
void Sparse(const std::string& path) {
    ASSERT_TRUE(WriteFileBytes(path, ""));
    std::filesystem::resize_file(path, uint64_t{1} << 30);
}
void Folder(const std::string& path) {
    std::filesystem::create_directory(path);
}
std::function<void(const std::string&)> Png(uint32_t width, uint32_t height) {
    return [=](const std::string& path) {
        ASSERT_TRUE(WriteFileBytes(path, PngHeader(width, height)));
    };
}

const std::string kTooLarge =
    "PATH is 1073741824 bytes; a map or picture to import is at most 16777216";

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportInputRefusal,
    ::testing::Values(
        InputRefusal{"a map of 1 GiB", "import-level", Sparse, kTooLarge},
        InputRefusal{"an atlas of 1 GiB", "import-tileset", Sparse, kTooLarge},
        InputRefusal{"a sprite picture of 1 GiB", "import-sprite", Sparse, kTooLarge},
        InputRefusal{
            "an atlas whose header is larger than a picture can be", "import-tileset",
            Png(100000, 100000),
            "PATH: the picture is 100000 x 100000 pixels; a tile set of type 4 is 320 x 112"},
        InputRefusal{"an atlas whose header is another size", "import-tileset", Png(320, 16),
                     "PATH: the picture is 320 x 16 pixels; a tile set of type 4 is 320 x 112"},
        InputRefusal{"a sprite picture whose header is larger than a picture can be",
                     "import-sprite", Png(4294967295u, 6),
                     "PATH: the picture is 4294967295 x 6 pixels; record 0 is 8 x 6"},
        InputRefusal{"a map that is a folder", "import-level", Folder, "cannot open PATH"},
        InputRefusal{"an atlas that is a folder", "import-tileset", Folder, "cannot open PATH"}),
    [](const ::testing::TestParamInfo<InputRefusal>& info) {
        std::string name;
        for (const char c : std::string(info.param.what))
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        return name;
    });

// An atlas whose header has the atlas's size but whose data does not decode.
TEST_F(ImportLevelTest, AnAtlasOfTheRightSizeThatDoesNotDecodeCannotBeRead) {
    Export();
    const std::string input = dir_.File("FG.png");
    ASSERT_TRUE(WriteFileBytes(input, PngHeader(320, 112)));
    const ToolRun run = ImportFrom("import-tileset", input);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kelvarn: cannot read PNG " + input + "\n");
}

TEST_F(ImportLevelTest, RefusesToWriteOverTheArchiveAlsoThroughAHardLink) {
    Export();
    // A hard link is a second name for the same file, so comparing the two paths as text would not
    // notice that the output is the archive.
    std::filesystem::create_hard_link(archive_, dir_.File("HARD.DAT"));
    ExpectEveryImportRefuses(archive_);
    ExpectEveryImportRefuses(dir_.File("HARD.DAT"));
}

// The system's device that swallows what is written to it.
#ifdef _WIN32
const std::string kNullDevice = "NUL";
#else
const std::string kNullDevice = "/dev/null";
#endif

TEST_F(ImportLevelTest, AWriteThatCannotBeMadeLeavesNothing) {
    Export();
    // A folder that does not exist, a device and a directory: the first fails when the file is to
    // be made, the other two exist but are not regular files.
    const struct {
        std::string output, message;
    } cases[] = {
        {dir_.File("missing/NEW.DAT"),
         "cannot write " + dir_.File("missing/NEW.DAT") + ": No such file or directory"},
        {kNullDevice, "cannot write " + kNullDevice + ": it exists and is not a regular file"},
        {dir_.Path(), "cannot write " + dir_.Path() + ": it exists and is not a regular file"},
    };
    for (const auto& c : cases) {
        const ToolRun run =
            tool_->Run({"import-level", archive_, MapPath("LEVEL1"), "-o", c.output});
        EXPECT_EQ(run.status, 1) << c.output;
        // The whole text is compared, so nothing else may be printed to standard error.
        EXPECT_EQ(run.err, "kelvarn: " + c.message + "\n");
        EXPECT_EQ(run.out, "");
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

// Archive, map and NEW.DAT in a folder whose name goes beyond ASCII (UTF-8 on the command
// line): each is read or written under its own name, and the refusals know them.
TEST_F(ImportLevelTest, NamesBeyondAsciiAreKept) {
    // The names are spelled as UTF-8 bytes. A hexadecimal escape runs on through any hexadecimal
    // digits after it, so the letter that follows one here must not be between a and f.
    const std::string folder = dir_.File("Gew\xC3\xB6lbe \xE2\x98\x83");
    const std::string archive = folder + "/SPIEL-\xC3\x84.DAT",
                      output = folder + "/NEU-\xC3\xBC.DAT";
    // Made by hand because Export would write to out_, and this test needs the export in its own
    // folder.
    tool_ = std::make_unique<ToolCopy>(dir_, true);
    // Must come before the copy below, since the export creates the folder that receives it.
    ASSERT_EQ(tool_->Run({"export", archive_, "-o", folder, "--quiet"}).status, 0);
    // Goes through the program's own text type, because on Windows a path made from a plain string
    // is not read as UTF-8.
    const auto native = [](const std::string& path) { return FileSystemPath(TextFromBytes(path)); };
    std::filesystem::copy_file(native(archive_), native(archive));
    ToolRun run =
        tool_->Run({"import-level", archive, folder + "/levels/LEVEL1.tmx", "-o", output});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "LEVEL1: 0 cells and 0 actors changed\n");
    run = tool_->Run({"diff", archive, output});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const std::string refused = folder + "/H\xC3\x84RTE.DAT";
    // The refusal has to recognise the same file under a second name and print both names
    // unharmed.
    std::filesystem::create_hard_link(native(archive), native(refused));
    run = tool_->Run({"import-level", archive, folder + "/levels/LEVEL1.tmx", "-o", refused});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kelvarn: " + refused + " is the archive " + archive +
                           " itself; write the new archive to another file\n");
    // The levels folder exists but is a directory, so this checks the other message with a name
    // beyond ASCII.
    run = tool_->Run(
        {"import-level", archive, folder + "/levels/LEVEL1.tmx", "-o", folder + "/levels"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "kelvarn: cannot write " + folder + "/levels: it exists and is not a regular file\n");
}

TEST_F(ImportLevelTest, AMapWhoseNameIsNoLevelNeedsTheLevelOption) {
    Export();
    const std::string renamed = out_ + "/levels/mine.tmx";
    std::filesystem::copy_file(MapPath("LEVEL1"), renamed);
    ToolRun run = Import(renamed);
    EXPECT_EQ(run.status, 1);
    // The level is normally taken from the file name, and the archive has no level called mine.
    EXPECT_NE(run.err.find("its file name names no level of"), std::string::npos) << run.err;
    // The option overrides the file name, and lower case finds LEVEL1.
    run = Import(renamed, {"--level", "level1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(output_), ReadFileBytes(archive_));
}

}  // namespace
}  // namespace kelvarn::tooltest
