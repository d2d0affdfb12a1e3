// Wall time of `kelvarn export`'s work on an archive of 60 levels of 128 x 128 cells
// (Tiled map, picture and JSON of each, the shared tile sets and sprites) on 1, 2, 4, 8
// and all hardware threads. With --write-level-archive PATH [LEVELS WIDTH HEIGHT] it
// writes such an archive instead (bench/compare-export.sh) and exits.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/bench_levels.h"
#include "export/archive_exporter.h"

namespace kelvarn {
namespace {

constexpr int kLevels = 60;
constexpr int kSide = 128;

std::string ScratchPath(const std::string& what) {
    return (std::filesystem::temp_directory_path() /
            ("kelvarn-bench-export-" + std::to_string(::getpid()) + what))
        .string();
}

// range(0): threads; 0 for all hardware threads.
void BM_ExportArchive(benchmark::State& state) {
    const std::string archive = ScratchPath(".DAT"), out = ScratchPath("-out");
    if (!LevelArchive(kSide, kSide, kLevels).WriteFile(archive)) {
        state.SkipWithError("cannot write the archive");
        return;
    }
    ExportRequest request;
    request.archive = archive;
    request.output = out;
    request.jobs = state.range(0) > 0 ? static_cast<int>(state.range(0))
                                      : static_cast<int>(std::thread::hardware_concurrency());
    for (auto _ : state) {
        const ExportResult result = ExportArchive(request);
        if (result.error || result.exported != kLevels) state.SkipWithError("export failed");
        state.PauseTiming();
        std::filesystem::remove_all(out);
        state.ResumeTiming();
    }
    std::filesystem::remove(archive);
    state.counters["levels/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kLevels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExportArchive)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(0)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// --write-level-archive PATH [LEVELS WIDTH HEIGHT]: 0 when written, 1 on bad arguments or
// a failed write; -1 when the option is absent.
int WriteArchiveMode(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--write-level-archive") != 0) return -1;
    if (argc != 3 && argc != 6) {
        std::fprintf(stderr, "usage: %s --write-level-archive PATH [LEVELS WIDTH HEIGHT]\n",
                     argv[0]);
        return 1;
    }
    const int levels = argc == 6 ? std::atoi(argv[3]) : kLevels;
    const int width = argc == 6 ? std::atoi(argv[4]) : kSide;
    const int height = argc == 6 ? std::atoi(argv[5]) : kSide;
    if (levels < 1 || levels > 999 || width < 1 || width > 255 || height < 1 || height > 255) {
        std::fprintf(stderr, "LEVELS must be 1 to 999, WIDTH and HEIGHT 1 to 255\n");
        return 1;
    }
    if (!LevelArchive(width, height, levels).WriteFile(argv[2])) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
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
