// The viewer's picture of a level drawn again and again on the software canvas, and the
// pictures-per-second counter, for the picture benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "app/level_drawing.h"
#include "app/screen_helpers.h"
#include "platform/software_canvas.h"

namespace kelvarn {

// The iterations of the run as viewer pictures per second.
inline void CountPicturesPerSecond(benchmark::State& state) {
    state.counters["pictures/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One picture per iteration on a 640 x 480 software canvas, as the viewer draws it at
// zoom 1: clear, the level's cells and actors, present. The screen canvas is unset
// afterwards.
inline void DrawSoftwarePictures(benchmark::State& state, const LevelView& view) {
    auto canvas = std::make_shared<SoftwareCanvas>(640, 480);
    SetScreenCanvas(canvas);
    SetVirtualResolution(640, 480);
    canvas->SetClearColor(128, 0, 128);
    for (auto _ : state) {
        canvas->Clear();
        DrawLevelContents(view);
        canvas->Present();
        benchmark::DoNotOptimize(canvas->Picture().Data());
    }
    SetScreenCanvas(nullptr);
    CountPicturesPerSecond(state);
}

}  // namespace kelvarn
