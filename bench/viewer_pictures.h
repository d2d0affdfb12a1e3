// The viewer's picture of a level drawn again and again on the software canvas, and the
// pictures-per-second counter, for the picture benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/software_canvas.h"
#include "scene/level_drawing.h"
#include "scene/virtual_canvas.h"

namespace kelvarn {

// The iterations of the run as viewer pictures per second.
inline void CountPicturesPerSecond(benchmark::State& state) {
    state.counters["pictures/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One picture per iteration on a 640 x 480 software canvas, as the viewer draws it at
// zoom 1: clear, the level's cells and actors, present.
inline void DrawSoftwarePictures(benchmark::State& state, const LoadedLevel& level,
                                 const LevelView& view) {
    auto canvas = std::make_shared<SoftwareCanvas>(640, 480);
    VirtualCanvas screen(canvas);
    screen.SetVirtualResolution(640, 480);
    canvas->SetClearColor(128, 0, 128);
    for (auto _ : state) {
        canvas->Clear();
        DrawLevelContents(screen, level, view);
        canvas->Present();
        benchmark::DoNotOptimize(canvas->Picture().Data());
    }
    CountPicturesPerSecond(state);
}

}  // namespace kelvarn
