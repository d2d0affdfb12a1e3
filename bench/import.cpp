// The work of `kelvarn import-level` and `kelvarn import-tileset` in process, file reads
// and writes aside: the demo's largest level (128 x 64 cells, 34 actors) from its exported
// Tiled map, unchanged and with every background cell changed; the fullest tile sets that
// an entry holds, stored compressed (background: 511 tiles of 128 bytes, as 65535 bytes
// hold no more; foreground: 140 masked tiles), from their atlases, unchanged and with
// every tile changed. Each gives the new archive's bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "export/archive_exporter.h"
#include "graphics/tile_set.h"
#include "import/level_import.h"
#include "import/raw_archive.h"
#include "import/tile_set_import.h"
#include "platform/message_box.h"
#include "tiled/tmx_reader.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/tile_set_builder.h"

namespace kelvarn {
namespace {

const std::string kDemo = KELVARN_BUILD_DIR "/demo.DAT";

std::string TextOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The exported map of the demo's LEVEL2, the largest.
std::string Level2Map() {
    const std::string out = (std::filesystem::temp_directory_path() /
                             ("kelvarn-bench-import-" + std::to_string(::getpid())))
                                .string();
    ExportRequest request;
    request.archive = kDemo;
    request.output = out;
    request.levels = {u"LEVEL2"};
    const ExportResult result = ExportArchive(request);
    const std::string text = result.error ? "" : TextOf(out + "/levels/LEVEL2.tmx");
    std::filesystem::remove_all(out);
    return text;
}

// Every tile number of the background layer moved on by one (within the first 500).
std::string EveryBackgroundCellChanged(std::string text) {
    const size_t layer = text.find("name=\"background\"");
    size_t at = text.find("<data encoding=\"csv\">\n", layer) + 22;
    const size_t end = text.find("</data>", at);
    std::string data;
    std::stringstream cells(text.substr(at, end - at));
    for (std::string row; std::getline(cells, row);) {
        std::stringstream numbers(row);
        std::string out;
        for (std::string n; std::getline(numbers, n, ',');)
            out += std::to_string(std::stoul(n) % 500 + 1) + ",";
        if (!row.ends_with(",")) out.pop_back();
        data += out + "\n";
    }
    return text.replace(at, end - at, data);
}

// range(0): 0 the map as exported, 1 every background cell changed.
void BM_ImportLevel(benchmark::State& state) {
    std::string map = Level2Map();
    if (map.empty()) return state.SkipWithError(("cannot export " + kDemo).c_str());
    if (state.range(0) == 1) map = EveryBackgroundCellChanged(map);
    const std::optional<Bytes> archive = ReadWholeFile(kDemo);
    if (!archive) return state.SkipWithError(("cannot read " + kDemo).c_str());
    for (auto _ : state) {
        const RawArchive raw = SplitArchive(*archive);
        const TmxReading reading = ReadTmx(map);
        if (!reading.map) return state.SkipWithError(reading.error.c_str());
        const LevelImport imported = ImportLevel(*archive, raw, u"LEVEL2", *reading.map);
        if (!imported.error.empty()) return state.SkipWithError(imported.error.c_str());
        benchmark::DoNotOptimize(ReplaceEntries(raw, imported.contents));
        state.counters["cells changed"] = imported.changedCells;
    }
}
BENCHMARK(BM_ImportLevel)->ArgName("edited")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// range(0): the type, 3 or 4; range(1): 0 the atlas as it decodes, 1 every tile changed
// (each pixel's colour inverted).
void BM_ImportTileSet(benchmark::State& state) {
    const uint16_t type = static_cast<uint16_t>(state.range(0));
    const auto colour = [](int tile, int x, int y) { return (tile / 7 + (x / 4) * (y / 4)) % 16; };
    const auto mask = [](int tile, int x, int y) { return (tile + x + y) % 9 == 0; };
    testkit::ArchiveWriter writer;
    writer.AddCompressed(type, "FULL",
                         type == 3 ? testkit::BuildTileSet(511, colour)
                                   : testkit::BuildTileSet(kFgTileFrames, colour, mask));
    const Bytes archive = writer.Build();
    MemoryStreamPtr stream = testkit::StreamOf(archive);
    SilentMessageBox quiet;
    PixelImagePtr atlas = LoadTileSet(StreamSource(stream), u"FULL", type, quiet);
    if (!atlas) return state.SkipWithError("no FULL");
    if (state.range(1) == 1)
        for (int y = 0; y < atlas->Height(); ++y)
            for (int x = 0; x < atlas->Width(); ++x)
                atlas->WritePixel(x, y, atlas->ReadPixel(x, y) ^ 0x00FFFFFFu);
    for (auto _ : state) {
        const RawArchive raw = SplitArchive(archive);
        const std::optional<size_t> index = FindEntry(raw, u"FULL", type);
        if (!index) return state.SkipWithError("no FULL");
        const TileSetImport imported =
            ImportTileSet(EntryContent(raw.entries[*index]), type, *atlas);
        if (!imported.error.empty()) return state.SkipWithError(imported.error.c_str());
        benchmark::DoNotOptimize(ReplaceEntry(raw, *index, imported.content));
        state.counters["tiles changed"] = imported.changedTiles;
    }
}
BENCHMARK(BM_ImportTileSet)
    ->ArgNames({"type", "edited"})
    ->ArgsProduct({{3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvarn

BENCHMARK_MAIN();
