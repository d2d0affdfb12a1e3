// The graphics of one level as the viewer loads them: three tile sets (520 + 140 + 140
// tiles) from compressed entries and 40 sprites, from an archive file and from memory;
// and the tile-set decode alone, without the archive and the expansion.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/level_art.h"
#include "graphics/sprite.h"
#include "graphics/tile_set.h"
#include "platform/message_box.h"
#include "tools/testkit/archive_writer.h"

namespace kelvarn {
namespace {

using testkit::Bytes;

constexpr int kSprites = 40;

using benchart::SpriteEntry;
using benchart::TileColour;
using benchart::TileMask;

std::string SpriteName(int n) {
    return "ACTOR" + std::to_string(n);
}

// The level's archive: the map entries that a lookup walks over, the tile sets (the
// background entry holds the 511 tiles that fit into an entry; the rest decode black),
// and the sprites.
struct LevelArchive {
    testkit::ArchiveWriter writer;
    std::string path;

    LevelArchive() {
        for (uint16_t type : {0, 1, 2, 6, 7}) writer.AddCompressed(type, "LEVEL1", Bytes(4000, 7));
        writer.AddCompressed(3, "BGTILES", testkit::BuildTileSet(511, TileColour));
        writer.AddCompressed(4, "FGTILES", testkit::BuildTileSet(140, TileColour, TileMask));
        writer.AddCompressed(5, "BONUS", testkit::BuildTileSet(140, TileColour, TileMask));
        for (int n = 0; n < kSprites; ++n) writer.AddCompressed(64, SpriteName(n), SpriteEntry(n));
        path = (std::filesystem::temp_directory_path() /
                ("kelvarn_bench_" + std::to_string(::getpid()) + ".DAT"))
                   .string();
        writer.WriteFile(path);
    }
    ~LevelArchive() { std::remove(path.c_str()); }
};

LevelArchive& Archive() {
    static LevelArchive archive;
    return archive;
}

// One level's graphics; archive() gives the source for each lookup.
template <class Source>
void LoadLevelGraphics(benchmark::State& state, Source archive) {
    std::vector<Text> sprites;
    for (int n = 0; n < kSprites; ++n) sprites.push_back(T(SpriteName(n)));
    SilentMessageBox quiet;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadTileSet(archive(), T("BGTILES"), 3, quiet));
        benchmark::DoNotOptimize(LoadTileSet(archive(), T("FGTILES"), 4, quiet));
        benchmark::DoNotOptimize(LoadTileSet(archive(), T("BONUS"), 5, quiet));
        for (const Text& name : sprites)
            benchmark::DoNotOptimize(LoadSprite(archive(), name, 0, 0, quiet));
    }
    state.SetLabel("per level: 3 tile sets + " + std::to_string(kSprites) + " sprites");
}

void BM_LevelGraphicsFromFile(benchmark::State& state) {
    const Text path = TextFromBytes(Archive().path);
    LoadLevelGraphics(state, [&] { return StreamSource(path); });
}
BENCHMARK(BM_LevelGraphicsFromFile)->Unit(benchmark::kMicrosecond);

void BM_LevelGraphicsFromMemory(benchmark::State& state) {
    MemoryStreamPtr stream = Archive().writer.ToStream();
    // A lookup reads the archive from the stream's position on.
    LoadLevelGraphics(state, [&] {
        stream->Seek(0);
        return StreamSource(stream);
    });
}
BENCHMARK(BM_LevelGraphicsFromMemory)->Unit(benchmark::kMicrosecond);

// The three decodes alone, on streams that hold the expanded entries.
void BM_DecodeTileSetsOfALevel(benchmark::State& state) {
    MemoryStreamPtr bg = testkit::StreamOf(testkit::BuildTileSet(520, TileColour));
    MemoryStreamPtr fg = testkit::StreamOf(testkit::BuildTileSet(140, TileColour, TileMask));
    SilentMessageBox quiet;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeTileSet(bg, 520, 0, quiet));
        benchmark::DoNotOptimize(DecodeTileSet(fg, 140, 3, quiet));
        benchmark::DoNotOptimize(DecodeTileSet(fg, 140, 3, quiet));
    }
    state.SetItemsProcessed(state.iterations() * 800);  // tiles
}
BENCHMARK(BM_DecodeTileSetsOfALevel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvarn

BENCHMARK_MAIN();
