// Throughput of LzwExpand on 65535-byte entries (tile-like, random, escape-dense and
// run-heavy data), of
// OpenDatEntry finding the last of 2000 entries in an archive file, and, when the
// environment names a file in KELVARN_LZW_INPUT, of LzwExpand over that file's bytes cut
// into 65535-byte entries (bench/compare-lzw.sh compares that with gzip's LZW decoder).
// With --write-sample KIND PATH COUNT it writes COUNT entries' worth of KIND (tiles,
// random, escapes or runs) data to PATH instead and exits; with --describe KIND COUNT it
// prints what COUNT entries of KIND hold (bytes 0x90, escapes in the run-length stream,
// packed size).
#include "archive/lzw.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "archive/dat_entry.h"
#include "archive/lzw_encoder.h"
#include "archive/memory_stream.h"
#include "bench/tile_samples.h"
#include "tools/testkit/archive_writer.h"

namespace kelvarn {
namespace {

using testkit::Bytes;

constexpr int kEntrySize = 65535;

// 65535 bytes of tiles with about one pixel in 10 scattered, which LZW packs to roughly a
// third, as with the game's tile sets.
Bytes TileData(uint32_t seed) {
    return TileSample(seed, 410, 10, kEntrySize);
}

Bytes RandomData(uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes data(kEntrySize);
    for (auto& b : data) b = static_cast<uint8_t>(rng());
    return data;
}

// The kinds of sample data: tiles (the tile-like data above), random, escapes (planar
// tile bytes dense in run-length escapes) and runs.
Bytes SampleData(const std::string& kind, uint32_t seed) {
    if (kind == "random") return RandomData(seed);
    if (kind == "escapes") return EscapeTileSample(seed, kEntrySize);
    if (kind == "runs") return RunSample(seed, kEntrySize);
    return TileData(seed);
}

// Expands the packed entries again and again into one destination.
void ExpandEntries(benchmark::State& state, const std::vector<Bytes>& entries,
                   const std::vector<int>& sizes) {
    std::vector<MemoryStreamPtr> packed;
    for (const Bytes& p : entries) packed.push_back(testkit::StreamOf(p));
    MemoryStreamPtr out = CreateMemoryStream(kEntrySize + 256);
    int64_t total = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < packed.size(); ++i) {
            packed[i]->Seek(0);
            out->Clear();
            LzwExpand(packed[i], out, sizes[i]);
            total += out->Size();
        }
        benchmark::DoNotOptimize(out->Data());
    }
    state.SetBytesProcessed(total);
}

void BM_LzwExpand(benchmark::State& state, const std::string& kind) {
    Bytes data = SampleData(kind, 1);
    ExpandEntries(state, {LzwCompress(data)}, {kEntrySize});
    state.counters["ratio"] = double(LzwCompress(data).size()) / double(kEntrySize);
}
BENCHMARK_CAPTURE(BM_LzwExpand, tiles, std::string("tiles"));
BENCHMARK_CAPTURE(BM_LzwExpand, random, std::string("random"));
BENCHMARK_CAPTURE(BM_LzwExpand, escapes, std::string("escapes"));
BENCHMARK_CAPTURE(BM_LzwExpand, runs, std::string("runs"));

// The last of 2000 entries of 1000 to 3000 bytes each, in a temporary file.
void BM_OpenDatEntryLast(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kelvarn-bench-" + std::to_string(::getpid()) + ".DAT"))
                                 .string();
    testkit::ArchiveWriter w;
    for (int i = 0; i < 2000; ++i)
        w.Add(static_cast<uint16_t>(i % 8), "ENTRY" + std::to_string(i),
              Bytes(static_cast<size_t>(1000 + (i * 7919) % 2000), static_cast<uint8_t>(i)));
    if (!w.WriteFile(path)) {
        state.SkipWithError("cannot write the archive");
        return;
    }
    const Text file = TextFromBytes(path), name = u"entry1999";
    for (auto _ : state) {
        MemoryStreamPtr entry = OpenDatEntry(file, name, 1999 % 8);
        if (!entry) state.SkipWithError("entry not found");
        benchmark::DoNotOptimize(entry);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenDatEntryLast)->Unit(benchmark::kMicrosecond);

// The file named by KELVARN_LZW_INPUT, cut into 65535-byte entries.
void BM_LzwExpandFile(benchmark::State& state, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Bytes all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Bytes> entries;
    std::vector<int> sizes;
    for (size_t at = 0; at < all.size(); at += kEntrySize) {
        Bytes chunk(
            all.begin() + static_cast<std::ptrdiff_t>(at),
            all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), at + kEntrySize)));
        sizes.push_back(static_cast<int>(chunk.size()));
        entries.push_back(LzwCompress(chunk));
        // The comparison counts only if the bytes come back.
        MemoryStreamPtr out = CreateMemoryStream(kEntrySize + 256);
        LzwExpand(testkit::StreamOf(entries.back()), out, sizes.back());
        if (!std::equal(chunk.begin(), chunk.end(), out->Data()) || out->Size() != sizes.back()) {
            state.SkipWithError("expanded bytes differ from the input");
            return;
        }
    }
    ExpandEntries(state, entries, sizes);
}

int WriteSampleMode(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--write-sample") != 0) return -1;
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s --write-sample tiles|random|escapes|runs PATH COUNT\n",
                     argv[0]);
        return 1;
    }
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    const int count = std::atoi(argv[4]);
    for (int i = 0; i < count; ++i) {
        Bytes data = SampleData(argv[2], static_cast<uint32_t>(i + 1));
        out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    }
    return out ? 0 : 1;
}

// --write-archive KIND COUNT ARCHIVE DIR: COUNT entries of KIND data, stored compressed
// in ARCHIVE (type 3, names E0000...), and each entry's expanded bytes in DIR/E0000.bin...
// (tiles: 65535 bytes an entry; random: 40000, whose packed form must fit an entry too).
int WriteArchiveMode(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--write-archive") != 0) return -1;
    if (argc != 6) {
        std::fprintf(stderr,
                     "usage: %s --write-archive tiles|random|escapes|runs COUNT ARCHIVE DIR\n",
                     argv[0]);
        return 1;
    }
    const std::string kind = argv[2];
    const int count = std::atoi(argv[3]);
    testkit::ArchiveWriter w;
    for (int i = 0; i < count; ++i) {
        Bytes data = SampleData(kind, static_cast<uint32_t>(i + 1));
        if (kind == "random") data.resize(40000);
        char name[16];
        std::snprintf(name, sizeof name, "E%04d", i);
        w.AddCompressed(3, name, data);
        std::ofstream out(std::string(argv[5]) + "/" + name + ".bin",
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
        if (!out.flush()) return 1;
    }
    return w.WriteFile(argv[4]) ? 0 : 1;
}

// --describe KIND COUNT: the share of bytes 0x90 in COUNT entries of KIND, the share of
// the escape 0x90 among the bytes that the run-length stage reads, and the packed size.
int DescribeMode(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--describe") != 0) return -1;
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s --describe tiles|random|escapes|runs COUNT\n", argv[0]);
        return 1;
    }
    size_t bytes = 0, escapes = 0, stream = 0, streamEscapes = 0, packed = 0;
    for (int i = 0; i < std::atoi(argv[3]); ++i) {
        const Bytes data = SampleData(argv[2], static_cast<uint32_t>(i + 1));
        const Bytes runs = RunLengthEncode(data);
        bytes += data.size();
        escapes += static_cast<size_t>(std::count(data.begin(), data.end(), 0x90));
        stream += runs.size();
        // Escapes only: the byte after each one is its count.
        for (size_t j = 0; j < runs.size(); ++j)
            if (runs[j] == 0x90) ++streamEscapes, ++j;
        packed += LzwCompress(data).size();
    }
    std::printf(
        "%s: %zu bytes, %.2f %% of them 0x90; run-length stream %zu bytes, %.2f %% "
        "escapes; packed %.1f %% of the bytes\n",
        argv[2], bytes, 100.0 * double(escapes) / double(bytes), stream,
        100.0 * double(streamEscapes) / double(stream), 100.0 * double(packed) / double(bytes));
    return 0;
}

}  // namespace
}  // namespace kelvarn

int main(int argc, char** argv) {
    for (auto mode : {kelvarn::WriteSampleMode, kelvarn::WriteArchiveMode, kelvarn::DescribeMode}) {
        const int written = mode(argc, argv);
        if (written >= 0) return written;
    }
    if (const char* input = std::getenv("KELVARN_LZW_INPUT"))
        benchmark::RegisterBenchmark("BM_LzwExpandFile", kelvarn::BM_LzwExpandFile,
                                     std::string(input))
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
