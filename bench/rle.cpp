// Throughput of TRLEStream encoding and decoding on 1 MiB of tile-like planar data, the
// decoder both through Read (blocks of 64 KiB) and byte by byte through ReadOneByte.
// With --write-sample PATH it writes the 1 MiB sample to PATH instead and exits
// (bench/compare-rle.sh runs gzip on the same bytes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "archive/memory_stream.h"
#include "archive/rle_streams.h"
#include "bench/tile_samples.h"
#include "tools/testkit/archive_writer.h"

namespace kelvarn {
namespace {

using testkit::Bytes;

constexpr int kSampleSize = 1 << 20;

// Tiles with about one pixel in 12 scattered, cut to 1 MiB.
const Bytes& Sample() {
    static const Bytes sample = TileSample(2024, kSampleSize / 160 + 1, 12, kSampleSize);
    return sample;
}

MemoryStreamPtr Encoded(const Bytes& plain) {
    MemoryStreamPtr coded = CreateMemoryStream(int(plain.size()) + int(plain.size()) / 64 + 64);
    RLEStreamPtr writer = WriteRLEStream(coded);
    writer->WriteBytes(plain.data(), int(plain.size()));
    writer->Close();
    return coded;
}

void BM_RleEncode(benchmark::State& state) {
    const Bytes& plain = Sample();
    MemoryStreamPtr coded = CreateMemoryStream(int(plain.size()) + int(plain.size()) / 64 + 64);
    for (auto _ : state) {
        coded->Clear();
        RLEStreamPtr writer = WriteRLEStream(coded);
        writer->WriteBytes(plain.data(), int(plain.size()));
        writer->Close();
        benchmark::DoNotOptimize(coded->Data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plain.size()));
    state.counters["ratio"] = double(coded->Size()) / double(plain.size());
}
BENCHMARK(BM_RleEncode);

// Decodes the coded sample into out once per iteration with decode(reader, out).
template <typename Decode>
void DecodeSample(benchmark::State& state, Decode decode) {
    const Bytes& plain = Sample();
    MemoryStreamPtr coded = Encoded(plain);
    Bytes out(plain.size());
    for (auto _ : state) {
        coded->Seek(0);
        RLEStreamPtr reader = ReadRLEStream(coded);
        decode(*reader, out);
        benchmark::DoNotOptimize(out.data());
    }
    if (out != plain) state.SkipWithError("decoded bytes differ");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plain.size()));
}

void BM_RleDecode(benchmark::State& state) {
    DecodeSample(state, [](TRLEStream& reader, Bytes& out) {
        int at = 0, n;
        while ((n = reader.Read(out.data() + at, std::min(1 << 16, int(out.size()) - at))) > 0)
            at += n;
    });
}
BENCHMARK(BM_RleDecode);

void BM_RleDecodeOneByte(benchmark::State& state) {
    DecodeSample(state, [](TRLEStream& reader, Bytes& out) {
        for (uint8_t& b : out) b = uint8_t(reader.ReadOneByte());
    });
}
BENCHMARK(BM_RleDecodeOneByte);

}  // namespace
}  // namespace kelvarn

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-sample") == 0) {
        const kelvarn::testkit::Bytes& sample = kelvarn::Sample();
        std::FILE* f = std::fopen(argv[2], "wb");
        const bool ok = f && std::fwrite(sample.data(), 1, sample.size(), f) == sample.size();
        if (f) std::fclose(f);
        return ok ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
