// Benchmarks of the platform core's hot paths: the software canvas drawing a viewer
// picture and a whole level, and the opaque PNG writer on a whole-level render.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "platform/png_io.h"
#include "platform/software_canvas.h"

namespace kelvarn {
namespace {

// A tile atlas of 64 tiles of 16 x 16 in a 16-colour palette; every fourth pixel of
// the second half transparent, as foreground tiles are.
ImagePtr TileAtlas(uint32_t flags) {
    static const uint32_t kPalette[16] = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    auto pixels = CreatePixelImage(16 * 8, 16 * 8);
    std::mt19937 random(7);
    for (int y = 0; y < pixels->Height(); ++y)
        for (int x = 0; x < pixels->Width(); ++x) {
            const uint32_t alpha = (y >= 64 && (x + y) % 4 == 0) ? 0 : 0xFF000000u;
            pixels->WritePixel(x, y, alpha | kPalette[random() % 16]);
        }
    return CreateImage(pixels, 16, 16, 0, 64, flags);
}

void DrawCells(SoftwareCanvas& canvas, const ImagePtr& tiles, int columns, int rows, double step) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            canvas.DrawImage(tiles, float(c * step), float(r * step), (r * 7 + c) % 32);
            canvas.DrawImage(tiles, float(c * step), float(r * step), 32 + (r + c * 3) % 32);
        }
}

// The viewer's picture at zoom 1: 41 x 31 cells (background and foreground) and 40
// sprites, cleared and drawn.
void BM_ViewerPictureZoom1(benchmark::State& state) {
    SoftwareCanvas canvas(640, 480);
    const ImagePtr tiles = TileAtlas(0);
    for (auto _ : state) {
        canvas.Clear();
        DrawCells(canvas, tiles, 41, 31, 16);
        for (int i = 0; i < 40; ++i) canvas.DrawImage(tiles, float(i * 15), float(i * 11), 40);
        benchmark::DoNotOptimize(canvas.Picture().Data());
    }
}
BENCHMARK(BM_ViewerPictureZoom1)->Unit(benchmark::kMillisecond);

// The first level at zoom 3: filtered images at 640 / 213 x 3, 14 x 11 cells.
void BM_ViewerPictureZoom3Filtered(benchmark::State& state) {
    SoftwareCanvas canvas(640, 480);
    const ImagePtr tiles = TileAtlas(IMAGE_FILTERED);
    const double sx = 640.0 / 213.0;
    canvas.SetScale(float(sx), 3.0f);
    for (auto _ : state) {
        canvas.Clear();
        DrawCells(canvas, tiles, 14, 11, 16 * sx);
        benchmark::DoNotOptimize(canvas.Picture().Data());
    }
}
BENCHMARK(BM_ViewerPictureZoom3Filtered)->Unit(benchmark::kMillisecond);

// kelvarn render of a 180 x 180-cell level: 2880 x 2880 pixels.
void BM_WholeLevelDraw(benchmark::State& state) {
    SoftwareCanvas canvas(2880, 2880);
    const ImagePtr tiles = TileAtlas(0);
    for (auto _ : state) {
        canvas.Clear();
        DrawCells(canvas, tiles, 180, 180, 16);
        benchmark::DoNotOptimize(canvas.Picture().Data());
    }
}
BENCHMARK(BM_WholeLevelDraw)->Unit(benchmark::kMillisecond);

void WriteBenchmark(benchmark::State& state, const PixelImage& picture) {
    const std::string path = "/tmp/kelvarn-bench-" + std::to_string(getpid()) + ".png";
    for (auto _ : state) {
        if (!WritePng(picture, TextFromBytes(path), PngFormat::Opaque))
            state.SkipWithError("cannot write the PNG");
    }
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fseek(file, 0, SEEK_END);
        state.counters["file_KiB"] = double(std::ftell(file)) / 1024;
        std::fclose(file);
    }
    std::remove(path.c_str());
}

// The opaque PNG of that render: indexed (16 colours + the clear colour).
void BM_WholeLevelPngIndexed(benchmark::State& state) {
    SoftwareCanvas canvas(2880, 2880);
    canvas.SetClearColor(128, 0, 128);
    canvas.Clear();
    DrawCells(canvas, TileAtlas(0), 180, 180, 16);
    WriteBenchmark(state, canvas.Picture());
}
BENCHMARK(BM_WholeLevelPngIndexed)->Unit(benchmark::kMillisecond);

// The same size with more than 256 colours: the RGB path.
void BM_WholeLevelPngRgb(benchmark::State& state) {
    auto picture = CreatePixelImage(2880, 2880);
    for (int y = 0; y < 2880; ++y)
        for (int x = 0; x < 2880; ++x)
            picture->WritePixel(x, y,
                                0xFF000000u | uint32_t((x / 16) * 0x0103 + (y / 16) * 0x050000));
    WriteBenchmark(state, *picture);
}
BENCHMARK(BM_WholeLevelPngRgb)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvarn

BENCHMARK_MAIN();
