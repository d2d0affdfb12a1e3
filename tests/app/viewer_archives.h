// The test archives of the viewer tests, made with the testkit and free of any test
// framework, so that programs that feed archives to the real viewer (the real-window
// test's fixture writer) make the very same bytes: the grid levels, their graphics, and
// the table of damaged archives.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "archive/lzw_encoder.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/level_builder.h"
#include "tools/testkit/sprite_builder.h"
#include "tools/testkit/tile_set_builder.h"

namespace kelvarn::viewertest {

using testkit::ArchiveWriter;
using testkit::Bytes;
using testkit::LevelBuilder;

// Background tile t shows colour t % 16 in its top half and t / 16 % 16 in its bottom
// half; cells get tile column % 16 + 16 * (row % 16), so a picture tells the column and
// row at its top left. Foreground and bonus tiles are colour 14 in their right half and
// transparent in their left half.
constexpr int kBgTiles = 256;
inline int BgColour(int tile, int, int y) {
    return y < 8 ? tile % 16 : tile / 16 % 16;
}
inline uint16_t CellTile(int column, int row) {
    return uint16_t(column % 16 + 16 * (row % 16));
}

// A level whose cells are CellTile(column, row), with the tile sets BG, FG and bonus.
inline LevelBuilder GridLevel(const std::string& name, uint8_t width, uint8_t height,
                              const std::string& bonus) {
    LevelBuilder level(name);
    level.Size(width, height).Tiles("BG", "FG", bonus);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) level.Background(col, row, CellTile(col, row));
    return level;
}

// The tile sets and the HERO sprite (8 x 2, colour 12, hot spot (3, 1)).
inline void AddGraphics(ArchiveWriter& writer, bool withBackground = true) {
    if (withBackground) writer.Add(3, "BG", testkit::BuildTileSet(kBgTiles, BgColour));
    auto fgColour = [](int, int, int) { return 14; };
    auto leftClear = [](int, int x, int) { return x < 8; };
    writer.Add(4, "FG", testkit::BuildTileSet(140, fgColour, leftClear));
    writer.Add(5, "BONUS", testkit::BuildTileSet(140, fgColour, leftClear));
    writer.Add(64, "HERO", testkit::SolidSpriteEntry(8, 2, -3, -1, 12));
}

// The damaged archives: levels ALPHA and BETA (10 x 8) with the graphics, damaged in one
// place each.
namespace damaged {

// Packed codes whose last string runs more than 256 bytes past a declared size of 45194.
inline Bytes OverLongCodes() {
    std::vector<int> codes{65};
    for (int c = 257; c <= 556; ++c) codes.push_back(c);
    codes.push_back(256);
    return PackLzwCodes(codes);
}

// ALPHA and BETA, the map info entry of the level named replaced by raw bytes.
inline Bytes LevelsWithRawMapInfo(const std::string& level, const Bytes& header,
                                  const Bytes& data) {
    ArchiveWriter writer;
    for (const char* name : {"ALPHA", "BETA"}) {
        LevelBuilder built = GridLevel(name, 10, 8, "BONUS");
        if (level == name) {
            writer.AddRaw(header).AddRaw(data);
            built.Without(0);
        }
        built.AddTo(writer);
    }
    AddGraphics(writer);
    return writer.Build();
}

inline Bytes CutInsideTheFirstLevel() {
    ArchiveWriter writer;
    GridLevel("ALPHA", 10, 8, "BONUS").AddTo(writer);
    Bytes bytes = writer.Build();
    bytes.resize(194 + 37 + 37 + 20);  // map info whole, 20 bytes of the background plane
    return bytes;
}

inline Bytes CutInsideALaterLevel() {
    ArchiveWriter writer;
    GridLevel("ALPHA", 10, 8, "BONUS").AddTo(writer);
    AddGraphics(writer);
    const size_t whole = writer.Build().size();
    GridLevel("BETA", 10, 8, "BONUS").AddTo(writer);
    Bytes bytes = writer.Build();
    bytes.resize(whole + 100);  // inside BETA's map info
    return bytes;
}

// ALPHA whole with its graphics, then a header (a tile set JUNK) that claims 5000 bytes
// where 40 follow.
inline Bytes TruncatedAfterAnIntactLevel() {
    ArchiveWriter writer;
    GridLevel("ALPHA", 10, 8, "BONUS").AddTo(writer);
    AddGraphics(writer);
    writer.AddRaw(testkit::EntryHeader(3, 5000, "JUNK", 0)).AddRaw(Bytes(40, 0));
    return writer.Build();
}

inline Bytes TileSetCutShort() {
    ArchiveWriter writer;
    GridLevel("ALPHA", 10, 8, "BONUS").AddTo(writer);
    AddGraphics(writer, false);
    writer.Add(3, "BG", testkit::BuildTileSet(kBgTiles, BgColour));
    Bytes bytes = writer.Build();
    bytes.resize(bytes.size() - 500);  // the last entry, BG, loses its last 500 bytes
    return bytes;
}

inline Bytes OverLongFirstLevel() {
    const Bytes packed = OverLongCodes();
    return LevelsWithRawMapInfo(
        "ALPHA", testkit::EntryHeader(0, uint16_t(packed.size()), "ALPHA", 45194), packed);
}

inline Bytes OverLongLaterLevel() {
    const Bytes packed = OverLongCodes();
    return LevelsWithRawMapInfo(
        "BETA", testkit::EntryHeader(0, uint16_t(packed.size()), "BETA", 45194), packed);
}

// ALPHA's map info entry stored empty: listed as a level, without a map to read.
inline Bytes EmptyFirstLevel() {
    return LevelsWithRawMapInfo("ALPHA", testkit::EntryHeader(0, 0, "ALPHA", 0), {});
}

inline Bytes GarbageInACompressedLaterLevel() {
    std::mt19937 random(7);
    Bytes garbage(300);
    for (uint8_t& b : garbage) b = uint8_t(random());
    return LevelsWithRawMapInfo(
        "BETA", testkit::EntryHeader(0, uint16_t(garbage.size()), "BETA", 194), garbage);
}

// ALPHA and BETA (10 x 8) with the graphics; BETA's actor at (32, 32) has the sprite ODD
// (16 x 16, colour 12), whose entry starts with a wrong flag byte (0 for 255): loading
// BETA shows "WARNING: wrong flag in sprite file" in a box and draws the sprite anyway.
inline Bytes WrongSpriteFlagInALaterLevel() {
    ArchiveWriter writer;
    GridLevel("ALPHA", 10, 8, "BONUS").AddTo(writer);
    GridLevel("BETA", 10, 8, "BONUS").Actor(1, 32, 32, "ODD").AddTo(writer);
    AddGraphics(writer);
    Bytes sprite = testkit::SolidSpriteEntry(16, 16, 0, 0, 12);
    sprite[0] = 0;
    writer.Add(64, "ODD", sprite);
    return writer.Build();
}

}  // namespace damaged

}  // namespace kelvarn::viewertest
