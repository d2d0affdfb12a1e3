// Tile-like sample bytes for the coding benchmarks: masked 16 x 16 tiles (160 bytes
// each) of broad colour areas with scattered pixels of other colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "tools/testkit/tile_set_builder.h"

namespace kelvarn {

// tiles masked tiles drawn from the seed, about one pixel in noiseOneIn of a random
// colour, cut to size bytes.
inline testkit::Bytes TileSample(uint32_t seed, int tiles, unsigned noiseOneIn, size_t size) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> noise(size_t(tiles) * 256);
    for (auto& n : noise) n = static_cast<uint8_t>(rng() % noiseOneIn == 0 ? rng() % 16 : 255);
    auto colour = [&](int tile, int x, int y) {
        const uint8_t n = noise[size_t((tile * 16 + y) * 16 + x)];
        return n != 255 ? n : (tile / 8 + x / 6 + (y / 5) * 3) % 16;
    };
    auto mask = [](int tile, int x, int y) { return (x + tile) % 11 < 2 || y > 13; };
    testkit::Bytes data = testkit::BuildTileSet(tiles, colour, mask);
    data.resize(size);
    return data;
}

}  // namespace kelvarn
