// kelvarn-fuzz-corpus: writes the seed inputs of every fuzz target, made with the
// testkit: a valid archive, each entry kind, each picture kind, in each target's layout.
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

void WriteCorpora(CorpusWriter& out) {
    const ArchiveWriter archive = SmallArchive();
    const Bytes archiveBytes = archive.Build();

    out.Seed("dat_directory", "archive", archiveBytes);
    out.Seed("dat_directory", "cut", Bytes(archiveBytes.begin(), archiveBytes.begin() + 300));

    const Bytes tiles = Pattern(600, 1);
    out.Seed("dat_entry", "archive", Cat({1}, archiveBytes));
    out.Seed("dat_entry", "packed-first",
             Cat({1}, ArchiveWriter().AddCompressed(3, "TILES", tiles).Build()));
    // Packed data: the expected size, the room behind it, the codes; one expansion that
    // reaches the full dictionary, one whose room ends 1000 bytes short.
    out.Seed("dat_entry", "lzw", Cat(Cat(Cat({0}, Le16(unsigned(tiles.size()))), {0}), LzwCompress(tiles)));
    const Bytes longer = Pattern(30000, 7);
    for (uint8_t room : {uint8_t(16), uint8_t(255)})
        out.Seed("dat_entry", room == 255 ? "lzw-full-short" : "lzw-full",
                 Cat(Cat(Cat({0}, Le16(unsigned(longer.size()))), {room}), LzwCompress(longer)));

    out.Seed("level_map", "plain", LevelBodies(SmallLevel("LEVEL", false)));

    out.Seed("level_loading", "archive", archiveBytes);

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

    // export_names: names ended by zero bytes, claimed in one folder.
    out.Seed("export_names", "names",
             Text(std::string("LEVEL1\0level1\0../up\0CON\0a.b.\0\0.hidden\0\x1b[31m\0", 44)));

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
