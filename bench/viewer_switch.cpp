// Level switch latency of the viewer on the demo archive's largest level (LEVEL2, 128 x 64
// cells, 34 actors): LoadCurrentLevel (map, three tile sets and every sprite fetched,
// expanded and decoded again, six log lines written and flushed) followed by one
// DrawLevel on the OpenGL canvas, which uploads the new textures, draws and presents,
// unpaced. For comparison the load alone, and one DrawLevel alone. Reports the median of
// repeated runs. The OpenGL runs need an X display; without one they are skipped with a
// message. The demo archive is build/demo.DAT beside this program.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/viewer.h"
#include "platform/desktop/sdl_window_system.h"
#include "platform/process.h"

namespace kelvarn {
namespace {

constexpr int kLargestLevel = 1;  // LEVEL2 in directory order

// The viewer after its start-up on the demo archive: level list read, hard-edged images,
// the log in a folder of its own.
Viewer& BenchViewer() {
    static Viewer viewer([] {
        const std::filesystem::path logDir =
            std::filesystem::temp_directory_path() / ("kelvarn-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(logDir);
        std::filesystem::current_path(logDir);
        ViewerContext context;
        context.messageBox = std::make_shared<StderrMessageBox>();
        return context;
    }());
    return viewer;
}

// False when the archive is missing.
bool PrepareViewer() {
    static const bool ready = [] {
        Viewer& viewer = BenchViewer();
        viewer.ReadLevelList(ExecutableDirectory() + u"/demo.DAT");
        viewer.SetImageFlags(0);
        return viewer.LevelList().size() > static_cast<size_t>(kLargestLevel);
    }();
    return ready;
}

// The viewer's window: 640 x 480, zoom 1, the clear colour set, presentation unpaced;
// null without a display.
const std::shared_ptr<GlCanvas>& ViewerWindow() {
    static SdlWindowSystem system;
    static std::shared_ptr<GlCanvas> canvas = [] {
        std::shared_ptr<GlCanvas> opened;
        if (!std::getenv("DISPLAY")) return opened;
        WindowRequest request;
        request.title = u"viewer switch benchmark";
        opened = std::dynamic_pointer_cast<GlCanvas>(system.OpenWindow(request));
        if (opened) {
            opened->SetPacing(false);
            Viewer& viewer = BenchViewer();
            viewer.AttachScreen(opened, nullptr);
            viewer.GetScreen().SetClearColorRGB(kViewerClearColour);
            viewer.SetZoom(1);
        }
        return opened;
    }();
    return canvas;
}

bool Skip(benchmark::State& state, bool needWindow) {
    if (!PrepareViewer()) {
        state.SkipWithError("demo.DAT is missing beside the benchmark (build demo_archive)");
        return true;
    }
    if (needWindow && !ViewerWindow()) {
        state.SkipWithError("no X display: set DISPLAY (e.g. Xvfb) to measure under OpenGL");
        return true;
    }
    return false;
}

void BM_SwitchToLargestLevel(benchmark::State& state) {
    if (Skip(state, true)) return;
    Viewer& viewer = BenchViewer();
    for (auto _ : state) {
        viewer.SelectLevel(kLargestLevel);
        viewer.SetZoom(viewer.View().ZoomFactor);
        viewer.DrawLevel();
        ViewerWindow()->Finish();
    }
    const QuarlMapPtr& map = viewer.Level().map;
    state.counters["actors"] = map ? double(map->Actors.size()) : 0;
}
BENCHMARK(BM_SwitchToLargestLevel)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_LoadLargestLevel(benchmark::State& state) {
    if (Skip(state, false)) return;
    Viewer& viewer = BenchViewer();
    for (auto _ : state) {
        viewer.SelectLevel(kLargestLevel);
        benchmark::DoNotOptimize(viewer.Level().map.get());
    }
}
BENCHMARK(BM_LoadLargestLevel)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_DrawLargestLevel(benchmark::State& state) {
    if (Skip(state, true)) return;
    Viewer& viewer = BenchViewer();
    viewer.SelectLevel(kLargestLevel);
    viewer.SetZoom(1);
    viewer.DrawLevel();
    for (auto _ : state) {
        viewer.DrawLevel();
        ViewerWindow()->Finish();
    }
}
BENCHMARK(BM_DrawLargestLevel)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace kelvarn

BENCHMARK_MAIN();
