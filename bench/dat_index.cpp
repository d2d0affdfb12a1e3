// The entry lookups of one level load, from an archive file: OpenDatEntry for each lookup
// (open, walk from the first header, close) against one DatIndex (one open file, one walk)
// for all of them. Two levels: the demo archive's largest (LEVEL2, 128 x 64 cells, 34
// actors; build/demo.DAT beside this program) and a testkit level with 40 actors, the
// fifth of ten such levels in one archive. A load asks for the map info, the two planes,
// the actors, the sprite names, the three tile sets and one sprite entry per actor; the
// entries are extracted (and expanded) in both variants. Then the whole level load as the
// viewer makes it (LoadLevel: the lookups, the map read, the tile sets and sprites
// decoded into images), through one DatIndex against OpenDatEntry for every entry.
#include "archive/dat_index.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/dat_directory.h"
#include "archive/dat_entry.h"
#include "bench/level_art.h"
#include "level/level_map.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "scene/level_loading.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/level_builder.h"

namespace kelvarn {
namespace {

using testkit::Bytes;

struct Lookup {
    Text name;
    int type;
};

// The lookups that loading the level makes, in the order the loaders make them.
std::vector<Lookup> LevelLookups(const Text& archive, const Text& level) {
    SilentMessageBox quiet;
    QuarlMapPtr map = LoadLevelMap(archive, level, quiet);
    if (!map) return {};
    std::vector<Lookup> lookups = {{level, TypeCode(DatType::MapInfo)},
                                   {level, TypeCode(DatType::BackgroundPlane)},
                                   {level, TypeCode(DatType::ForegroundPlane)},
                                   {level, TypeCode(DatType::Actors)},
                                   {map->lvlfile, TypeCode(DatType::SpriteNames)},
                                   {map->bgtile, TypeCode(DatType::BackgroundTiles)},
                                   {map->fgtile, TypeCode(DatType::ForegroundTiles)},
                                   {map->bonustile, TypeCode(DatType::BonusTiles)}};
    for (const QuarlActorPtr& actor : map->Actors)
        if (actor) lookups.push_back({actor->SpriteFile, TypeCode(DatType::Sprite)});
    return lookups;
}

constexpr int kLevels = 10;
constexpr int kActors = 40;

using benchart::SpriteEntry;
using benchart::TileColour;
using benchart::TileMask;

// Ten levels of 64 x 32 cells with 40 actors each, compressed as the game stores them;
// the tile sets and the sprites (one per actor of a level) before them.
struct ActorArchive {
    std::string path;

    ActorArchive() {
        testkit::ArchiveWriter writer;
        writer.AddCompressed(3, "BGTILES", testkit::BuildTileSet(511, TileColour));
        writer.AddCompressed(4, "FGTILES", testkit::BuildTileSet(140, TileColour, TileMask));
        writer.AddCompressed(5, "BONUS", testkit::BuildTileSet(140, TileColour, TileMask));
        for (int n = 0; n < kActors; ++n)
            writer.AddCompressed(64, "ACTOR" + std::to_string(n), SpriteEntry(n));
        for (int level = 0; level < kLevels; ++level) {
            testkit::LevelBuilder builder("LEVEL" + std::to_string(level + 1));
            builder.Size(64, 32).Tiles("BGTILES", "FGTILES", "BONUS").Compressed();
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 64; ++x) {
                    builder.Background(x, y, uint16_t((x * 3 + y * 5 + level) % 511));
                    if ((x + y) % 7 == 0) builder.Foreground(x, y, uint8_t(128 + (x + y) % 100));
                }
            std::vector<std::string> names;
            for (int n = 0; n < kActors; ++n) {
                names.push_back("ACTOR" + std::to_string(n));
                builder.Actor(uint16_t(n), uint16_t(16 * n), uint16_t(8 * n), names.back());
            }
            builder.SpriteNames(names).AddTo(writer);
        }
        path = (std::filesystem::temp_directory_path() /
                ("kelvarn_bench_index_" + std::to_string(::getpid()) + ".DAT"))
                   .string();
        writer.WriteFile(path);
    }
    ~ActorArchive() { std::remove(path.c_str()); }
};

const ActorArchive& Actors() {
    static ActorArchive archive;
    return archive;
}

// One load's lookups; kept out of line so that `valgrind --tool=callgrind
// --toggle-collect='*LoadWith*'` counts exactly them.
[[gnu::noinline]] void LoadWithOpenDatEntry(const Text& archive,
                                            const std::vector<Lookup>& lookups) {
    for (const Lookup& l : lookups) benchmark::DoNotOptimize(OpenDatEntry(archive, l.name, l.type));
}

[[gnu::noinline]] void LoadWithIndex(const Text& archive, const std::vector<Lookup>& lookups) {
    const DatIndex index(archive);
    for (const Lookup& l : lookups) benchmark::DoNotOptimize(index.Open(l.name, l.type));
}

template <void (*Load)(const Text&, const std::vector<Lookup>&)>
void Loads(benchmark::State& state, const Text& archive, const Text& level) {
    const std::vector<Lookup> lookups = LevelLookups(archive, level);
    if (lookups.empty()) return state.SkipWithError("the level cannot be loaded");
    for (auto _ : state) Load(archive, lookups);
    state.SetLabel(std::to_string(lookups.size()) + " lookups per load");
}

Text DemoArchive() {
    return ExecutableDirectory() + u"/demo.DAT";
}

void BM_DemoLevel2_OpenDatEntry(benchmark::State& state) {
    Loads<LoadWithOpenDatEntry>(state, DemoArchive(), u"LEVEL2");
}
BENCHMARK(BM_DemoLevel2_OpenDatEntry)->Unit(benchmark::kMicrosecond);

void BM_DemoLevel2_Index(benchmark::State& state) {
    Loads<LoadWithIndex>(state, DemoArchive(), u"LEVEL2");
}
BENCHMARK(BM_DemoLevel2_Index)->Unit(benchmark::kMicrosecond);

void BM_Level40Actors_OpenDatEntry(benchmark::State& state) {
    Loads<LoadWithOpenDatEntry>(state, TextFromBytes(Actors().path), u"LEVEL5");
}
BENCHMARK(BM_Level40Actors_OpenDatEntry)->Unit(benchmark::kMicrosecond);

void BM_Level40Actors_Index(benchmark::State& state) {
    Loads<LoadWithIndex>(state, TextFromBytes(Actors().path), u"LEVEL5");
}
BENCHMARK(BM_Level40Actors_Index)->Unit(benchmark::kMicrosecond);

// One whole level load per iteration, without a log, hard-edged images. Index: LoadLevel
// of the archive's path (one DatIndex for the load); OpenDatEntry: LoadLevel over an
// ArchiveEntrySource (open, walk from the first header and close for every entry).
template <bool kIndex>
void WholeLoads(benchmark::State& state, const Text& archive, const Text& level) {
    SilentMessageBox quiet;
    const ArchiveEntrySource perEntry(archive);
    for (auto _ : state) {
        LoadedLevel loaded = kIndex ? LoadLevel(archive, level, nullptr, 0, quiet)
                                    : LoadLevel(perEntry, level, nullptr, 0, quiet);
        if (!loaded.map) return state.SkipWithError("the level cannot be loaded");
        benchmark::DoNotOptimize(loaded.map.get());
    }
}

void BM_DemoLevel2_LoadLevel_OpenDatEntry(benchmark::State& state) {
    WholeLoads<false>(state, DemoArchive(), u"LEVEL2");
}
BENCHMARK(BM_DemoLevel2_LoadLevel_OpenDatEntry)->Unit(benchmark::kMicrosecond);

void BM_DemoLevel2_LoadLevel_Index(benchmark::State& state) {
    WholeLoads<true>(state, DemoArchive(), u"LEVEL2");
}
BENCHMARK(BM_DemoLevel2_LoadLevel_Index)->Unit(benchmark::kMicrosecond);

void BM_Level40Actors_LoadLevel_OpenDatEntry(benchmark::State& state) {
    WholeLoads<false>(state, TextFromBytes(Actors().path), u"LEVEL5");
}
BENCHMARK(BM_Level40Actors_LoadLevel_OpenDatEntry)->Unit(benchmark::kMicrosecond);

void BM_Level40Actors_LoadLevel_Index(benchmark::State& state) {
    WholeLoads<true>(state, TextFromBytes(Actors().path), u"LEVEL5");
}
BENCHMARK(BM_Level40Actors_LoadLevel_Index)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvarn

BENCHMARK_MAIN();
