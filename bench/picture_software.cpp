// CPU time of one full viewer picture at zoom 1 on the software canvas: 41 x 31 cells of
// background and foreground and 40 actors. With --write-level-archive PATH [WIDTH HEIGHT]
// it writes the benchmark's level archive instead (bench/compare-render.sh uses a
// 180 x 180 one) and exits.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/level_drawing.h"
#include "app/level_loading.h"
#include "bench/viewer_pictures.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/level_builder.h"
#include "tools/testkit/sprite_builder.h"
#include "tools/testkit/tile_set_builder.h"

namespace kelvarn {
namespace {

constexpr const char* kLevelName = "BENCH";
constexpr int kActors = 40;
constexpr int kSpriteKinds = 8;
// 500 background tiles of 128 bytes fit one entry of at most 65535 bytes.
constexpr int kStoredBgTiles = 500;

// Tiles with a little pattern in them, so that a picture of them compresses like a real one.
int TileColour(int tile, int x, int y) {
    return (tile + x / 4 + (y / 4) * 3) % 16;
}
bool TileMask(int tile, int x, int y) {
    return (x + y + tile) % 5 == 0 || x < 2;
}

testkit::Bytes SpriteEntry(int kind) {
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

// A level of width x height cells over every kind of cell (flagged backgrounds, empty,
// bonus and foreground cells), its three tile sets and kActors actors spread over it.
testkit::ArchiveWriter LevelArchive(int width, int height) {
    testkit::LevelBuilder level(kLevelName);
    level.Size(static_cast<uint8_t>(width), static_cast<uint8_t>(height))
        .Tiles("BENCHBG", "BENCHFG", "BENCHBON");
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int tile = (x * 7 + y * 13) % kStoredBgTiles;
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
    testkit::ArchiveWriter writer;
    level.Compressed().AddTo(writer);
    writer.AddCompressed(3, "BENCHBG", testkit::BuildTileSet(kStoredBgTiles, TileColour));
    writer.AddCompressed(4, "BENCHFG", testkit::BuildTileSet(140, TileColour, TileMask));
    writer.AddCompressed(5, "BENCHBON", testkit::BuildTileSet(140, TileColour, TileMask));
    for (int k = 0; k < kSpriteKinds; ++k)
        writer.Add(64, "BSPR" + std::to_string(k), SpriteEntry(k));
    return writer;
}

// The level loaded from a file, as the viewer loads it (images of the given flags).
LoadedLevel LoadBenchLevel(int width, int height, uint32_t imageFlags) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kelvarn-bench-" + std::to_string(::getpid()) + ".DAT"))
                                 .string();
    if (!LevelArchive(width, height).WriteFile(path)) return {};
    LoadedLevel level =
        LoadLevel(TextFromBytes(path), TextFromBytes(kLevelName), nullptr, imageFlags);
    std::filesystem::remove(path);
    return level;
}

// One picture as the viewer draws it at zoom 1: clear, the cells, the actors, present.
// range(0) is 1 for images drawn filtered (the first level), 0 for hard-edged ones.
void BM_ViewerPictureZoom1(benchmark::State& state) {
    const LoadedLevel level = LoadBenchLevel(41, 31, static_cast<uint32_t>(state.range(0)));
    if (!level.map || !level.bgTiles) {
        state.SkipWithError("level did not load");
        return;
    }
    DrawSoftwarePictures(state, level, LevelView());
}
BENCHMARK(BM_ViewerPictureZoom1)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("filtered")
    ->Unit(benchmark::kMicrosecond);

// --write-level-archive PATH [WIDTH HEIGHT]: 0 when written, 1 on bad arguments or a
// failed write; -1 when the option is absent.
int WriteArchiveMode(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--write-level-archive") != 0) return -1;
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s --write-level-archive PATH [WIDTH HEIGHT]\n", argv[0]);
        return 1;
    }
    const int width = argc == 5 ? std::atoi(argv[3]) : 180;
    const int height = argc == 5 ? std::atoi(argv[4]) : 180;
    if (width < 1 || width > 255 || height < 1 || height > 255) {
        std::fprintf(stderr, "WIDTH and HEIGHT must be 1 to 255\n");
        return 1;
    }
    if (!LevelArchive(width, height).WriteFile(argv[2])) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s\n", kLevelName);
    return 0;
}

}  // namespace
}  // namespace kelvarn

int main(int argc, char** argv) {
    const int written = kelvarn::WriteArchiveMode(argc, argv);
    if (written >= 0) return written;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
