// Level switch latency of the viewer on the demo archive's largest level (LEVEL2, 128 x 64
// cells, 34 actors): LoadCurrentLevel (map, three tile sets and every sprite fetched,
// expanded and decoded again, six log lines written and flushed) followed by one
// DrawLevel that draws and presents, unpaced, in a window of either presentation: /opengl
// (the OpenGL canvas, which uploads the new textures first) and /software (the software
// canvas on the window surface). For comparison the load alone, and one DrawLevel alone.
// Wall time and the process's CPU time (every thread, so also the OpenGL driver's), the
// median of repeated runs. The window runs need an X display; without one they are
// skipped with a message. The demo archive is build/demo.DAT beside this program.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/viewer.h"
#include "platform/desktop/sdl_window_system.h"
#include "platform/desktop/surface_canvas.h"
#include "platform/gl/gl_canvas.h"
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

// The viewer's window of a presentation: 640 x 480, zoom 1, the clear colour set,
// presentation unpaced, attached to the viewer; null without a display. OpenGL pictures
// are waited for in Finish.
struct BenchWindow {
    std::unique_ptr<SdlWindowSystem> system;
    CanvasPtr canvas;
    void Finish() const {
        if (auto gl = std::dynamic_pointer_cast<GlCanvas>(canvas)) gl->Finish();
    }
};

const BenchWindow& ViewerWindow(Presentation presentation) {
    static BenchWindow windows[2];
    BenchWindow& w = windows[presentation == Presentation::OpenGL ? 0 : 1];
    if (!w.system && std::getenv("DISPLAY")) {
        w.system = std::make_unique<SdlWindowSystem>(
            presentation == Presentation::OpenGL ? kOpenGlPresentation : kSoftwarePresentation);
        WindowRequest request;
        request.title = u"viewer switch benchmark";
        w.canvas = w.system->OpenWindow(request);
        if (auto gl = std::dynamic_pointer_cast<GlCanvas>(w.canvas)) gl->SetPacing(false);
        if (auto surface = std::dynamic_pointer_cast<SurfaceCanvas>(w.canvas))
            surface->SetPacing(false);
    }
    if (w.canvas) {
        Viewer& viewer = BenchViewer();
        viewer.AttachScreen(w.canvas, nullptr);
        viewer.GetScreen().SetClearColorRGB(kLevelClearColour);
        viewer.SetZoom(1);
    }
    return w;
}

bool Skip(benchmark::State& state) {
    if (!PrepareViewer()) {
        state.SkipWithError("demo.DAT is missing beside the benchmark (build demo_archive)");
        return true;
    }
    return false;
}

// The window of the run's presentation (argument 0: OpenGL, 1: software), or null with
// the run skipped.
const BenchWindow* Window(benchmark::State& state) {
    if (Skip(state)) return nullptr;
    const BenchWindow& w =
        ViewerWindow(state.range(0) == 0 ? Presentation::OpenGL : Presentation::Software);
    if (w.canvas) return &w;
    state.SkipWithError("no X display: set DISPLAY (e.g. Xvfb) to measure in a window");
    return nullptr;
}

void BM_SwitchToLargestLevel(benchmark::State& state) {
    const BenchWindow* window = Window(state);
    if (!window) return;
    Viewer& viewer = BenchViewer();
    for (auto _ : state) {
        viewer.SelectLevel(kLargestLevel);
        viewer.SetZoom(viewer.View().ZoomFactor);
        viewer.DrawLevel();
        window->Finish();
    }
    const QuarlMapPtr& map = viewer.Level().map;
    state.counters["actors"] = map ? double(map->Actors.size()) : 0;
}
BENCHMARK(BM_SwitchToLargestLevel)
    ->ArgName("software")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_LoadLargestLevel(benchmark::State& state) {
    if (Skip(state)) return;
    Viewer& viewer = BenchViewer();
    for (auto _ : state) {
        viewer.SelectLevel(kLargestLevel);
        benchmark::DoNotOptimize(viewer.Level().map.get());
    }
}
BENCHMARK(BM_LoadLargestLevel)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_DrawLargestLevel(benchmark::State& state) {
    const BenchWindow* window = Window(state);
    if (!window) return;
    Viewer& viewer = BenchViewer();
    viewer.SelectLevel(kLargestLevel);
    viewer.SetZoom(1);
    viewer.DrawLevel();
    for (auto _ : state) {
        viewer.DrawLevel();
        window->Finish();
    }
}
BENCHMARK(BM_DrawLargestLevel)
    ->ArgName("software")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace kelvarn

BENCHMARK_MAIN();
