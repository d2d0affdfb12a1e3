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

#include "bench/bench_levels.h"
#include "bench/viewer_pictures.h"
#include "platform/message_box.h"
#include "scene/level_drawing.h"
#include "scene/level_loading.h"

namespace kelvarn {
namespace {

// The level loaded from a file, as the viewer loads it (images of the given flags).
LoadedLevel LoadBenchLevel(int width, int height, uint32_t imageFlags) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kelvarn-bench-" + std::to_string(::getpid()) + ".DAT"))
                                 .string();
    if (!LevelArchive(width, height).WriteFile(path)) return {};
    SilentMessageBox quiet;
    LoadedLevel level =
        LoadLevel(TextFromBytes(path), TextFromBytes(kLevelName), nullptr, imageFlags, quiet);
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
