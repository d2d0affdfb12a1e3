// The compression options for a palette PNG's rows, on the rows of the PNG that
// KELVARN_PNG_INPUT names (e.g. a `kelvarn render` of a large level): zlib at levels 1,
// 2 and 6 (level 1 also with Z_FILTERED and Z_RLE) and libdeflate at levels 1, 2 and 6,
// each on the unfiltered rows and on the rows filtered with Up. The counter "bytes" is
// the compressed size.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<unsigned char>;

// The image data before compression: each row after its filter byte, as stored (no
// palette expansion), unfiltered (filter 0) or filtered with Up (filter 2).
bool ReadRows(const char* path, Rows& plain, Rows& up) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    const size_t height = png_get_image_height(png, info), bytes = png_get_rowbytes(png, info);
    plain.assign(height * (bytes + 1), 0);
    std::vector<png_bytep> rows(height);
    for (size_t y = 0; y < height; ++y) rows[y] = &plain[y * (bytes + 1) + 1];
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    up = plain;
    for (size_t y = 1; y < height; ++y) {
        up[y * (bytes + 1)] = 2;
        for (size_t x = 1; x <= bytes; ++x)
            up[y * (bytes + 1) + x] = plain[y * (bytes + 1) + x] - plain[(y - 1) * (bytes + 1) + x];
    }
    return true;
}

void Zlib(benchmark::State& state, const Rows* rows, int level, int strategy) {
    std::vector<unsigned char> out(compressBound(rows->size()));
    size_t size = 0;
    for (auto _ : state) {
        z_stream z{};
        deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy);
        z.next_in = const_cast<unsigned char*>(rows->data());
        z.avail_in = static_cast<uInt>(rows->size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_FINISH);
        size = z.total_out;
        deflateEnd(&z);
    }
    state.counters["bytes"] = double(size);
}

void Libdeflate(benchmark::State& state, const Rows* rows, int level) {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
    std::vector<unsigned char> out(libdeflate_zlib_compress_bound(compressor, rows->size()));
    size_t size = 0;
    for (auto _ : state)
        size = libdeflate_zlib_compress(compressor, rows->data(), rows->size(), out.data(),
                                        out.size());
    libdeflate_free_compressor(compressor);
    state.counters["bytes"] = double(size);
}

}  // namespace

int main(int argc, char** argv) {
    static Rows plain, up;
    const char* input = std::getenv("KELVARN_PNG_INPUT");
    if (!input || !ReadRows(input, plain, up)) {
        std::fprintf(stderr, "KELVARN_PNG_INPUT must name a readable PNG\n");
        return 1;
    }
    for (const auto& [filter, rows] : {std::pair{"none", &plain}, std::pair{"up", &up}}) {
        const std::string f = filter;
        for (int level : {1, 2, 6})
            benchmark::RegisterBenchmark(("zlib/" + f + "/level" + std::to_string(level)).c_str(),
                                         Zlib, rows, level, Z_DEFAULT_STRATEGY);
        benchmark::RegisterBenchmark(("zlib/" + f + "/level1/filtered").c_str(), Zlib, rows, 1,
                                     Z_FILTERED);
        benchmark::RegisterBenchmark(("zlib/" + f + "/level1/rle").c_str(), Zlib, rows, 1, Z_RLE);
        benchmark::RegisterBenchmark(("zlib/" + f + "/level1/huffman").c_str(), Zlib, rows, 1,
                                     Z_HUFFMAN_ONLY);
        for (int level : {1, 2, 6})
            benchmark::RegisterBenchmark(
                ("libdeflate/" + f + "/level" + std::to_string(level)).c_str(), Libdeflate, rows,
                level);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
