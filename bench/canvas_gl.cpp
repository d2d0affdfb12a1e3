// CPU time of one full viewer picture at zoom 1 on the OpenGL canvas (41 x 31 cells of
// background and foreground tiles from 320 x 416 and 320 x 112 atlases, 40 actors with
// their own sprite images), unpaced; the same picture on the software canvas; and the
// wall time of presents with and without pacing. The OpenGL runs need an X display;
// without one they are skipped with a message.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "bench/viewer_pictures.h"
#include "platform/desktop/sdl_window_system.h"
#include "platform/gl/gl_canvas.h"
#include "scene/level_drawing.h"
#include "scene/virtual_canvas.h"

namespace kelvarn {
namespace {

constexpr int kActors = 40;

// Texels with a pattern per tile; foreground atlases with holes (alpha 0).
PixelImagePtr Atlas(int width, int height, bool masked, int salt) {
    PixelImagePtr pixels = CreatePixelImage(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t rgb = static_cast<uint32_t>((x * 7 + y * 13 + salt) * 2654435761u) >> 8;
            bool hole = masked && (x + y + salt) % 5 == 0;
            pixels->WritePixel(x, y, (hole ? 0u : 0xFF000000u) | rgb);
        }
    return pixels;
}

// A 64 x 48 level scrolled to its top left, so that zoom 1 draws 41 x 31 cells: every
// background cell, three of eight foreground cells from the foreground set and two of
// eight from the bonus set; 40 actors in view, each with its own sprite image.
LoadedLevel BenchLevel(uint32_t imageFlags) {
    LoadedLevel level;
    auto map = std::make_shared<TQuarlMap>();
    map->Width = 64;
    map->Height = 48;
    map->Planes[0].resize(64 * 48);
    map->Planes[1].resize(64 * 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            map->Planes[0][y * 64 + x] = static_cast<uint16_t>((x * 7 + y * 13) % 520);
            int pick = (x * 5 + y * 3) % 8;
            map->Planes[1][y * 64 + x] = static_cast<uint16_t>(
                pick < 3 ? 128 + (x + 2 * y) % 128 : (pick < 5 ? 1 + (3 * x + y) % 127 : 0));
        }
    for (int i = 0; i < kActors; ++i) {
        auto actor = std::make_shared<TQuarlActor>();
        actor->PosX = static_cast<uint16_t>(16 + (i * 97) % 600);
        actor->PosY = static_cast<uint16_t>(32 + (i * 61) % 440);
        int w = 16 + 8 * (i % 3), h = 16 + 4 * (i % 4);
        ImagePtr sprite = CreateImage(Atlas(w, h, true, i), w, h, 0, 1, imageFlags);
        sprite->SetHandle(w / 2, h);
        level.sprites.push_back(sprite);
        map->Actors.push_back(actor);
    }
    level.map = map;
    level.bgTiles = CreateImage(Atlas(320, 416, false, 1), 16, 16, 0, 520, imageFlags);
    level.fgTiles = CreateImage(Atlas(320, 112, true, 2), 16, 16, 0, 140, imageFlags);
    level.bonusTiles = CreateImage(Atlas(320, 112, true, 3), 16, 16, 0, 140, imageFlags);
    return level;
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The window of every OpenGL run: 640 x 480, unpaced; null without a display.
const std::shared_ptr<GlCanvas>& BenchWindow() {
    static SdlWindowSystem system(kOpenGlPresentation);
    static std::shared_ptr<GlCanvas> canvas = [] {
        std::shared_ptr<GlCanvas> opened;
        if (std::getenv("DISPLAY")) {
            WindowRequest request;
            request.title = T("Kelvarn OpenGL benchmark");
            request.hertz = 0;
            opened = std::dynamic_pointer_cast<GlCanvas>(system.OpenWindow(request));
        }
        return opened;
    }();
    return canvas;
}

// One picture per iteration: clear, the level's cells and actors, then by range(1)
// 0: glFinish, so that the picture is complete; 1: Present (swap to the X server);
// 2: nothing, the quads are dropped by the next Clear (the canvas's own work: the
// viewer's drawing calls, texture lookups and batching, without the GL driver). The CPU
// column is this thread's time, which with llvmpipe includes the driver's vertex and
// setup work; "process_cpu" adds the driver's rasteriser threads.
void BM_GlPicture(benchmark::State& state) {
    const std::shared_ptr<GlCanvas>& canvas = BenchWindow();
    if (!canvas) {
        state.SkipWithError("no X display (DISPLAY is not set or the window did not open)");
        return;
    }
    const LoadedLevel level = BenchLevel(state.range(0) ? uint32_t{IMAGE_FILTERED} : 0u);
    const LevelView view;
    VirtualCanvas screen(canvas);
    screen.SetVirtualResolution(640, 480);
    canvas->SetClearColor(128, 0, 128);
    // The first picture uploads the textures.
    canvas->Clear();
    DrawLevelContents(screen, level, view);
    canvas->Finish();
    const int64_t end = state.range(1);
    double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        canvas->Clear();
        DrawLevelContents(screen, level, view);
        if (end == 0)
            canvas->Finish();
        else if (end == 1)
            canvas->Present();
    }
    double cpu = ProcessCpuSeconds() - cpuStart;
    state.counters["process_cpu"] = benchmark::Counter(
        cpu * 1e6 / static_cast<double>(state.iterations()), benchmark::Counter::kDefaults);
    CountPicturesPerSecond(state);
}
BENCHMARK(BM_GlPicture)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"filtered", "end"})
    ->Unit(benchmark::kMicrosecond);

// Presents of a cleared 64 x 48 window opened at 50 Hz, each followed by the wait for the
// frame, as the viewer's loop does after a step that drew; by range(0) 0: unpaced
// (SetPacing(false): the swap and the sweep alone), 1: paced (a frame every 20 ms under
// Xvfb, where there is no vsync). Wall time per present, since a paced present sleeps.
void BM_GlPresentAndWait(benchmark::State& state) {
    static SdlWindowSystem system(kOpenGlPresentation);
    static std::shared_ptr<GlCanvas> canvas = [] {
        std::shared_ptr<GlCanvas> opened;
        if (std::getenv("DISPLAY")) {
            WindowRequest request;
            request.width = 64;
            request.height = 48;
            request.hertz = 50;
            request.title = T("Kelvarn OpenGL present benchmark");
            opened = std::dynamic_pointer_cast<GlCanvas>(system.OpenWindow(request));
        }
        return opened;
    }();
    if (!canvas) {
        state.SkipWithError("no X display (DISPLAY is not set or the window did not open)");
        return;
    }
    canvas->SetPacing(state.range(0) != 0);
    canvas->SetClearColor(0, 0, 0);
    canvas->WaitForFrame();  // the first wait after SetPacing ends at once
    for (auto _ : state) {
        canvas->Clear();
        canvas->Present();
        canvas->WaitForFrame();
    }
    CountPicturesPerSecond(state);
}
BENCHMARK(BM_GlPresentAndWait)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("paced")
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The same picture on the software canvas, for comparison.
void BM_SoftwarePicture(benchmark::State& state) {
    DrawSoftwarePictures(state, BenchLevel(state.range(0) ? uint32_t{IMAGE_FILTERED} : 0u),
                         LevelView());
}
BENCHMARK(BM_SoftwarePicture)->Arg(0)->Arg(1)->ArgName("filtered")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvarn

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!std::getenv("DISPLAY"))
        std::fprintf(stderr, "No X display (DISPLAY is not set): the OpenGL runs are skipped.\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
