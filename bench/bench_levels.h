// The benchmarks' level archives: levels of every kind of cell with actors, sharing three
// compressed tile sets and a few sprites (the picture, export and comparison runs).
#pragma once

#include <string>

#include "tools/testkit/archive_writer.h"
#include "tools/testkit/level_builder.h"
#include "tools/testkit/sprite_builder.h"
#include "tools/testkit/tile_set_builder.h"

namespace kelvarn {

inline constexpr const char* kLevelName = "BENCH";
inline constexpr int kActors = 40;
inline constexpr int kSpriteKinds = 8;
// 500 background tiles of 128 bytes fit one entry of at most 65535 bytes.
inline constexpr int kStoredBgTiles = 500;

// Tiles with a little pattern in them, so that a picture of them compresses like a real one.
inline int TileColour(int tile, int x, int y) {
    return (tile + x / 4 + (y / 4) * 3) % 16;
}
inline bool TileMask(int tile, int x, int y) {
    return (x + y + tile) % 5 == 0 || x < 2;
}

inline testkit::Bytes SpriteEntry(int kind) {
    testkit::SpriteRecord record;
    record.width = 16 + 8 * (kind % 3);
    record.height = 16 + 4 * (kind % 4);
    record.offsetX = -record.width / 2;
    record.offsetY = -record.height;
    const int row = testkit::SpriteBytesPerRow(record.width);
    auto plane = [&](int salt) {
        return testkit::PackPlane(row, record.height, [&](int x, int y) {
            return (x * 3 + y * 5 + salt + kind) % 7 < 3;
        });
    };
    record.planes = {
        {0x00, plane(11)}, {0x01, plane(1)}, {0x02, plane(2)}, {0x04, plane(3)}, {0x08, plane(4)}};
    return testkit::BuildSpriteEntry({record});
}

// The name of level k (0-based) of a benchmark archive: BENCH, BENCH2, BENCH3, ...
inline std::string BenchLevelName(int k) {
    return k == 0 ? std::string(kLevelName) : kLevelName + std::to_string(k + 1);
}

// One level of width x height cells, stored compressed; shift moves its cell pattern.
inline void AddBenchLevel(testkit::ArchiveWriter& writer, const std::string& name, int width,
                          int height, int shift) {
    testkit::LevelBuilder level(name);
    level.Size(static_cast<uint8_t>(width), static_cast<uint8_t>(height))
        .Tiles("BENCHBG", "BENCHFG", "BENCHBON");
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int tile = (x * 7 + y * 13 + shift) % kStoredBgTiles;
            level.Background(x, y, static_cast<uint16_t>(tile), (x * y) % 11 == 3 ? 5 : 0);
            const int pick = (x * 5 + y * 3) % 8;
            if (pick < 3)
                level.Foreground(x, y, static_cast<uint8_t>(128 + (x + 2 * y) % 128));
            else if (pick < 5)
                level.Foreground(x, y, static_cast<uint8_t>(1 + (3 * x + y) % 127));
        }
    }
    for (int i = 0; i < kActors; ++i) {
        const int x = (i * 97) % (width * 16), y = (i * 61) % (height * 16);
        level.Actor(static_cast<uint16_t>(i), static_cast<uint16_t>(x), static_cast<uint16_t>(y),
                    "BSPR" + std::to_string(i % kSpriteKinds));
    }
    level.Compressed().AddTo(writer);
}

// levels levels (BenchLevelName(0), ...) of width x height cells over every kind of cell
// (flagged backgrounds, empty, bonus and foreground cells), kActors actors each, then
// their three tile sets and kSpriteKinds sprites.
inline testkit::ArchiveWriter LevelArchive(int width, int height, int levels = 1) {
    testkit::ArchiveWriter writer;
    for (int k = 0; k < levels; ++k) AddBenchLevel(writer, BenchLevelName(k), width, height, k);
    writer.AddCompressed(3, "BENCHBG", testkit::BuildTileSet(kStoredBgTiles, TileColour));
    writer.AddCompressed(4, "BENCHFG", testkit::BuildTileSet(140, TileColour, TileMask));
    writer.AddCompressed(5, "BENCHBON", testkit::BuildTileSet(140, TileColour, TileMask));
    for (int kind = 0; kind < kSpriteKinds; ++kind)
        writer.Add(64, "BSPR" + std::to_string(kind), SpriteEntry(kind));
    return writer;
}

}  // namespace kelvarn
