// Sample bytes for the coding benchmarks: masked 16 x 16 tiles (160 bytes each) of broad
// colour areas with scattered pixels of other colours; planar tile bytes drawn one by
// one, with runs and the run-length escape 0x90 as common as in pictures with runs; and
// runs of random bytes.
#pragma once

#include <algorithm>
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

// size bytes of planar tile data whose bytes are drawn independently: a run of 3 to 12
// equal bytes (one in 16 draws), the byte 0x90 (one in 32), or one of 24 plane patterns.
// About 2 % of the bytes are 0x90, and about 8 % of the bytes that the run-length stage
// reads are its escape 0x90 (each run gives one, each byte 0x90 one).
inline testkit::Bytes EscapeTileSample(uint32_t seed, size_t size) {
    static constexpr uint8_t kPatterns[24] = {0x00, 0xFF, 0x0F, 0xF0, 0x3C, 0xC3, 0x18, 0x81,
                                              0x7E, 0xE7, 0x55, 0xAA, 0x33, 0xCC, 0x01, 0x80,
                                              0x1F, 0xF8, 0x07, 0xE0, 0x11, 0x88, 0x24, 0x42};
    std::mt19937 rng(seed);
    testkit::Bytes data;
    data.reserve(size + 12);
    while (data.size() < size) {
        const unsigned draw = rng() % 32;
        if (draw < 2) {
            data.insert(data.end(), 3 + rng() % 10, kPatterns[rng() % 24]);
        } else if (draw == 2) {
            data.push_back(0x90);
        } else {
            data.push_back(kPatterns[rng() % 24]);
        }
    }
    data.resize(size);
    return data;
}

// size bytes of runs of random bytes: half of them 1 or 2 bytes long, the others 3 to
// 400 (longer than the 255 that one count of the run-length stage repeats).
inline testkit::Bytes RunSample(uint32_t seed, size_t size) {
    std::mt19937 rng(seed);
    testkit::Bytes data;
    data.reserve(size + 400);
    while (data.size() < size) {
        const size_t run = rng() % 2 ? 1 + rng() % 2 : 3 + rng() % 398;
        data.insert(data.end(), run, static_cast<uint8_t>(rng()));
    }
    data.resize(size);
    return data;
}

}  // namespace kelvarn
