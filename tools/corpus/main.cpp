// kelvarn-fuzz-corpus: writes the seed inputs of every fuzz target, made with the
// testkit: a valid archive, each entry kind, each picture kind, in each target's layout;
// the hostile shapes the readers refuse or bound: zero-filled archives, names that would
// drive a terminal, TMX layers and object groups past the map, PNG sizes past the entry.
//   kelvarn-fuzz-corpus FOLDER     (writes FOLDER/TARGET/seed-NAME; fuzz/corpus in the tree)
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "archive/lzw_encoder.h"
#include "archive/memory_stream.h"
#include "archive/rle_streams.h"
#include "platform/png_io.h"
#include "tiled/base64.h"
#include "tiled/tmx_reader.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/level_builder.h"
#include "tools/testkit/sprite_builder.h"
#include "tools/testkit/tile_set_builder.h"

namespace {

using namespace kelvarn;
using testkit::ArchiveWriter;
using testkit::Bytes;
using testkit::LevelBuilder;

// Writes the seeds of one target; remembers the first failure.
class CorpusWriter {
public:
    explicit CorpusWriter(std::filesystem::path root) : root_(std::move(root)) {}

    void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
        std::error_code ec;
        std::filesystem::create_directories(root_ / target, ec);
        std::ofstream out(root_ / target / ("seed-" + name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        if (!out && ok_) {
            std::fprintf(stderr, "kelvarn-fuzz-corpus: cannot write %s/%s\n", target.c_str(),
                         name.c_str());
            ok_ = false;
        }
    }
    bool Ok() const { return ok_; }

private:
    std::filesystem::path root_;
    bool ok_ = true;
};

Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Bytes Le16(unsigned v) {
    return {uint8_t(v), uint8_t(v >> 8)};
}
Bytes Le32(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}
Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}
Bytes Pattern(size_t size, unsigned seed) {
    Bytes b(size);
    for (size_t i = 0; i < size; ++i) b[i] = uint8_t((i * 7 + seed) % 11 < 4 ? 0x90 : i / 5 + seed);
    return b;
}
// Runs of a few bytes (0x90 among them) and of up to 400, each byte after the previous
// one by a fixed step: data whose run-length stream holds counts of every size.
Bytes Runs(size_t size, unsigned seed) {
    Bytes b;
    for (size_t i = 0; b.size() < size; ++i) {
        const size_t length = i % 3 == 0 ? (i * 37 + seed) % 400 + 1 : i % 5 + 1;
        b.insert(b.end(), length, uint8_t(i % 9 == 0 ? 0x90 : i * 29 + seed));
    }
    b.resize(size);
    return b;
}
int TileColour(int tile, int x, int y) {
    return (tile + x / 4 + y / 4) % 16;
}
bool HalfMask(int, int x, int) {
    return x >= 4;
}

// A small level: 4 x 3 cells, two actors (one with a missing sprite), plain or packed.
LevelBuilder SmallLevel(const std::string& name, bool compressed) {
    LevelBuilder level(name);
    level.Size(4, 3)
        .Tiles("BG", "FG", "BONUS")
        .Background(0, 0, 5, 3)
        .Background(1, 2, 19, 0x7F)
        .Foreground(2, 1, 133)
        .Foreground(3, 0, 4)
        .Actor(1, 16, 16, "HERO")
        .Actor(2, 40, 8, "GHOST")
        .SpriteNames({"HERO", "GHOST"})
        .Compressed(compressed);
    return level;
}

// A whole archive: two levels, the three tile sets (few tiles), a sprite.
ArchiveWriter SmallArchive() {
    ArchiveWriter writer;
    SmallLevel("LEVEL1", false).AddTo(writer);
    SmallLevel("LEVEL2", true).AddTo(writer);
    writer.AddCompressed(3, "BG", testkit::BuildTileSet(24, TileColour));
    writer.Add(4, "FG", testkit::BuildTileSet(8, TileColour, HalfMask));
    writer.AddCompressed(5, "BONUS", testkit::BuildTileSet(6, TileColour, HalfMask));
    writer.Add(64, "HERO", testkit::SolidSpriteEntry(8, 4, -2, -3, 12));
    return writer;
}

// The length-prefixed bodies of the level_map target: info, background, foreground,
// actors, names.
Bytes LevelBodies(const LevelBuilder& level) {
    Bytes out;
    for (uint16_t type : {0, 1, 2, 7, 6}) {
        const Bytes body = level.Body(type);
        out = Cat(Cat(out, Le16(unsigned(body.size()))), body);
    }
    return out;
}

Bytes PicFile(int widthBytes, int height) {
    return Cat(
        Cat(Text(std::string("PIC\0", 4)), Cat(Le16(unsigned(widthBytes)), Le16(unsigned(height)))),
        Pattern(size_t(4 * widthBytes * height), 3));
}

// A picture archive with two images and one sprite; planes of 0x100 bytes from 0x100.
Bytes PicsFile() {
    Bytes b = Le16(0);
    for (uint32_t stored : {1u, 2u, 3u, 4u, 3u, 4u, 0x10u, 0x20u, 0x30u}) b = Cat(b, Le32(stored));
    b = Cat(b, Le16(0x40));
    for (unsigned v : {7u, 8u, 2u, 1u}) b = Cat(b, Le16(v));
    b = Cat(Cat(Cat(b, Le16(1)), Cat(Le16(4), Le32(0x10))), Text(std::string("BG\0\0\0\0\0\0", 8)));
    b = Cat(Cat(Cat(b, Le16(2)), Cat(Le16(2), Le32(0x40))), Text("TITLEPIC"));
    b = Cat(Cat(Cat(b, Le16(3)), Cat(Le16(9), Le32(0x20))), Le32(0x30));
    b = Cat(Cat(b, Bytes{1, 0, 0, 0, 0, 0, 0, 0x80}), Text(std::string("HERO\0x\0\0\0\0\0\0", 12)));
    b.resize(0x100, 0);
    return Cat(b, Pattern(0x400, 4));
}

// The control-byte coding of data, made by the library's writer.
Bytes RleCoded(const Bytes& data) {
    MemoryStreamPtr coded = CreateMemoryStream(int(data.size() * 2 + 64));
    RLEStreamPtr writer = WriteRLEStream(coded);
    writer->WriteBytes(data.data(), int(data.size()));
    writer->Close();
    return testkit::Contents(coded);
}

Bytes Png(int width, int height, PngFormat format, int colours) {
    PixelImagePtr image = CreatePixelImage(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->WritePixel(x, y, 0xFF000000u | uint32_t((x * 3 + y) % colours) * 0x10305u);
    return EncodePng(*image, format);
}

// The degenerate archive shape: zeros, in which every 37 bytes are the header of a
// nameless, empty level (110 levels here).
Bytes ZeroFilledArchive() {
    return Bytes(37 * 110, 0);
}

// Names that would drive a terminal: a window title (OSC), clearing the screen (CSI),
// the one-byte CSI of C1 (U+009B, C2 9B in UTF-8), DEL.
const char* const kEscapeNames[] = {"\x1b]0;owned\x07", "\x1b[2J\x1b[H", "\xc2\x9b\x33\x31m",
                                    "DEL\x7f"};

// An archive whose levels have those names, the first one complete.
Bytes EscapeNamedArchive() {
    ArchiveWriter writer = SmallArchive();
    for (const char* name : kEscapeNames) SmallLevel(name, false).AddTo(writer);
    return writer.Build();
}

// A TMX map of 3 x 2 cells of the export's shape around the layer and object groups given.
Bytes TmxMap(const std::string& layers) {
    return Text(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" "
        "orientation=\"orthogonal\" renderorder=\"right-down\" width=\"3\" height=\"2\" "
        "tilewidth=\"16\" tileheight=\"16\" infinite=\"0\">\n"
        " <tileset firstgid=\"1\" source=\"../tilesets/BG.tsx\"/>\n" +
        layers + "</map>\n");
}

std::string TmxLayer(const std::string& encoding, const std::string& data) {
    return " <layer id=\"1\" name=\"background\" width=\"3\" height=\"2\"><data " + encoding + ">" +
           data + "</data></layer>\n";
}

// count objects, in one group or split over two.
std::string TmxObjects(size_t count, bool split) {
    std::string groups = " <objectgroup id=\"2\" name=\"actors\">";
    for (size_t i = 0; i < count; ++i) {
        if (split && i == count / 2)
            groups += "</objectgroup>\n <objectgroup id=\"3\" name=\"more\">";
        groups += "<object/>";
    }
    return groups + "</objectgroup>\n";
}

// A zlib stream of one stored deflate block holding the bytes (at most 65535).
Bytes StoredZlib(const Bytes& data) {
    const auto n = unsigned(data.size());
    Bytes out = Cat({0x78, 0x01, 1}, Cat(Le16(n), Le16(~n & 0xFFFF)));
    out = Cat(out, data);
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    const uint32_t sum = b << 16 | a;
    return Cat(out, {uint8_t(sum >> 24), uint8_t(sum >> 16), uint8_t(sum >> 8), uint8_t(sum)});
}

// The tile-layer and object refusals of the TMX reader: a layer of 7 cells in a map of 6
// (CSV, plain base64, base64 of zlib), more objects than an actor list holds.
void WriteTmxSeeds(CorpusWriter& out) {
    const Bytes sevenCells(7 * 4, 0);
    out.Seed("level_import", "more-cells-csv",
             TmxMap(TmxLayer("encoding=\"csv\"", "1,2,3,\n4,5,6,\n7") + TmxObjects(2, false)));
    out.Seed(
        "level_import", "more-cells-base64",
        TmxMap(TmxLayer("encoding=\"base64\"", Base64Encoded(sevenCells)) + TmxObjects(2, false)));
    out.Seed("level_import", "more-cells-zlib",
             TmxMap(TmxLayer("encoding=\"base64\" compression=\"zlib\"",
                             Base64Encoded(StoredZlib(sevenCells))) +
                    TmxObjects(2, false)));
    const std::string cells = TmxLayer("encoding=\"csv\"", "1,2,3,4,5,6");
    out.Seed("level_import", "more-objects",
             TmxMap(cells + TmxObjects(kTmxMostObjects + 1, false)));
    out.Seed("level_import", "more-objects-two-groups",
             TmxMap(cells + TmxObjects(kTmxMostObjects + 1, true)));
}

// The picture imports (picture_import: byte 0 picks the entry, then the PNG): atlases
// of each tile-set type's size and of another, sprite records of their size and of
// another, a record past the entry's, a PNG cut after its header.
void WritePictureImportSeeds(CorpusWriter& out) {
    const Bytes background = Png(320, 416, PngFormat::Opaque, 5);
    const Bytes bonus = Png(320, 112, PngFormat::Rgba, 9);
    out.Seed("picture_import", "atlas-background", Cat({0}, background));
    out.Seed("picture_import", "atlas-foreground", Cat({2}, Png(320, 112, PngFormat::Opaque, 16)));
    out.Seed("picture_import", "atlas-bonus", Cat({4}, bonus));
    out.Seed("picture_import", "atlas-other-size", Cat({2}, Png(320, 113, PngFormat::Opaque, 4)));
    out.Seed("picture_import", "atlas-header-only",
             Cat({0}, Bytes(background.begin(), background.begin() + 33)));
    out.Seed("picture_import", "sprite-record-0", Cat({6}, Png(8, 4, PngFormat::Rgba, 6)));
    out.Seed("picture_import", "sprite-record-2",
             Cat({6 | 2 << 3}, Png(17, 2, PngFormat::Rgba, 3)));
    out.Seed("picture_import", "sprite-other-size", Cat({6}, Png(9, 4, PngFormat::Rgba, 6)));
    out.Seed("picture_import", "sprite-past-records",
             Cat({6 | 3 << 3}, Png(8, 4, PngFormat::Rgba, 2)));
    // The PNG reader on its own: a header whose size the data does not have (its CRC
    // made anew would be the reader's refusal of the rows; as it is, of the CRC).
    Bytes resized = Png(6, 2, PngFormat::Opaque, 3);
    resized[19] = 9;
    out.Seed("png_read", "header-size-differs", Cat({0}, resized));
}

void WriteCorpora(CorpusWriter& out) {
    const ArchiveWriter archive = SmallArchive();
    const Bytes archiveBytes = archive.Build();

    out.Seed("dat_directory", "archive", archiveBytes);
    out.Seed("dat_directory", "cut", Bytes(archiveBytes.begin(), archiveBytes.begin() + 300));
    const Bytes zeros = ZeroFilledArchive();
    const Bytes escapeNamed = EscapeNamedArchive();
    out.Seed("dat_directory", "zero-filled", zeros);
    out.Seed("dat_directory", "escape-names", escapeNamed);

    const Bytes tiles = Pattern(600, 1);
    out.Seed("dat_entry", "archive", Cat({1}, archiveBytes));
    out.Seed("dat_entry", "packed-first",
             Cat({1}, ArchiveWriter().AddCompressed(3, "TILES", tiles).Build()));
    // Packed data: the expected size, the room behind it, the codes; one expansion that
    // reaches the full dictionary, one whose room ends 1000 bytes short.
    out.Seed("dat_entry", "lzw",
             Cat(Cat(Cat({0}, Le16(unsigned(tiles.size()))), {0}), LzwCompress(tiles)));
    const Bytes longer = Pattern(30000, 7);
    for (uint8_t room : {uint8_t(16), uint8_t(255)})
        out.Seed("dat_entry", room == 255 ? "lzw-full-short" : "lzw-full",
                 Cat(Cat(Cat({0}, Le16(unsigned(longer.size()))), {room}), LzwCompress(longer)));

    // Runs: counts of every size, and data that ends before the dictionary is full; with
    // room for all, and with a room that ends 1000 bytes short.
    const Bytes runLengths = Runs(40000, 3);
    for (uint8_t room : {uint8_t(16), uint8_t(255)})
        out.Seed("dat_entry", room == 255 ? "lzw-runs-short" : "lzw-runs",
                 Cat(Cat(Cat({0}, Le16(unsigned(runLengths.size()))), {room}),
                     LzwCompress(runLengths)));

    out.Seed("level_map", "plain", LevelBodies(SmallLevel("LEVEL", false)));

    out.Seed("level_loading", "archive", archiveBytes);
    out.Seed("level_loading", "zero-filled", zeros);
    out.Seed("level_loading", "escape-names", escapeNamed);

    out.Seed("pic_file", "2x3", PicFile(2, 3));
    out.Seed("pic_file", "seven-bytes", Text(std::string("PIC\0\x01\0\x05", 7)));
    out.Seed("picture_archive", "two-images", PicsFile());

    out.Seed("png_read", "rgba", Png(5, 4, PngFormat::Rgba, 7));
    out.Seed("png_read", "indexed", Png(9, 3, PngFormat::Opaque, 3));
    out.Seed("png_read", "rgb", Png(6, 2, PngFormat::Opaque, 300));

    const Bytes runs = Pattern(300, 2);
    out.Seed("rle_streams", "control-byte", Cat({0, 0, 0}, RleCoded(runs)));
    out.Seed("rle_streams", "flag-byte",
             Cat({1, 0xFF, 0}, Text(std::string("\x09\0\0\0\xff\x05"
                                                "AxyzA",
                                                11))));
    out.Seed("rle_streams", "flag-word",
             Cat({2, 0xFF, 0xFF}, Text(std::string("\x0a\0\0\0\xff\xff\x03\0ABcd", 12))));
    out.Seed("rle_streams", "expand",
             Cat({3, 0xFF, 0xFF}, Text(std::string("\x06\0\0\0\xff\xff\x03\0AB", 10))));
    out.Seed("rle_streams", "round-trip", Cat({4, 0, 0}, runs));

    const Bytes sprite = testkit::SolidSpriteEntry(8, 4, -2, -3, 12);
    out.Seed("sprite", "plain", Cat({0, 0, 0}, sprite));
    Bytes padded = sprite;
    padded.resize((padded.size() + 63) / 64 * 64, 0);
    out.Seed("sprite", "packed", Cat({0, 1, uint8_t(padded.size() / 64)}, LzwCompress(padded)));

    const Bytes tileSet = testkit::BuildTileSet(20, TileColour, HalfMask);
    out.Seed("tile_set", "masked-20", Cat({20, 0, 1, 2, 16, 0, 0, 0, 0}, tileSet));
    out.Seed("tile_set", "opaque-20",
             Cat({20, 0, 4, 2, 16, 0, 0, 0, 0}, testkit::BuildTileSet(20, TileColour)));

    // dat_writer: pieces of type, form (0 the smaller, 1 plain, 2 compressed), 16-bit
    // length and data.
    out.Seed("dat_writer", "three-forms",
             Cat(Cat(Cat({3, 0, 40, 0}, Pattern(40, 1)), Cat({64, 2, 30, 0}, Pattern(30, 3))),
                 Bytes{0, 1, 0, 0}));

    // level_import: byte triples that overwrite the exported map's text (here its first
    // byte with the '<' it already has: the map as exported).
    out.Seed("level_import", "as-exported", Bytes{0, 0, '<'});
    WriteTmxSeeds(out);
    WritePictureImportSeeds(out);

    // export_names: names ended by zero bytes, claimed in one folder.
    out.Seed("export_names", "names",
             Text(std::string("LEVEL1\0level1\0../up\0CON\0a.b.\0\0.hidden\0\x1b[31m\0", 44)));
    Bytes escapes;
    for (const char* name : kEscapeNames) escapes = Cat(Cat(escapes, Text(name)), {0});
    out.Seed("export_names", "escapes", escapes);

    // tool_extract: NUL-separated name, type, output name; then the archive.
    out.Seed("tool_extract", "plain",
             Cat(Text(std::string("LEVEL1\0"
                                  "0\0out.bin\0",
                                  18)),
                 archiveBytes));
    out.Seed("tool_extract", "packed",
             Cat(Text(std::string(" bg \0"
                                  "3\0dir/t.bin\0",
                                  17)),
                 archiveBytes));
    // A nameless level of a zero-filled archive; a level whose name clears the screen.
    out.Seed("tool_extract", "zero-filled",
             Cat(Text(std::string("\0"
                                  "0\0"
                                  "out.bin\0",
                                  11)),
                 zeros));
    out.Seed("tool_extract", "escape-name",
             Cat(Cat(Text(kEscapeNames[1]), Text(std::string("\0"
                                                             "0\0"
                                                             "out.bin\0",
                                                             11))),
                 escapeNamed));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelvarn-fuzz-corpus FOLDER\n");
        return 1;
    }
    try {
        CorpusWriter out(argv[1]);
        WriteCorpora(out);
        return out.Ok() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelvarn-fuzz-corpus: %s\n", e.what());
        return 1;
    }
}
