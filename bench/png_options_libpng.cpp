// The compression options for a palette PNG's rows, on the rows of the PNG that
// KELVARN_PNG_INPUT names (e.g. a `kelvarn render` of a large level): zlib at levels 1,
// 2 and 6 (level 1 also with Z_FILTERED, Z_RLE and Z_HUFFMAN_ONLY) and libdeflate at levels
// 0, 1, 2 and 6, each on the unfiltered rows and on the rows filtered with Up and with Sub;
// the unfiltered rows also at one byte a pixel (the packing's gain), and the CRC-32 of the
// rows with libdeflate and with zlib (the PNG chunks' check). The counter "bytes" is the
// compressed size.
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
// palette expansion), unfiltered (filter 0) or filtered with Up (filter 2) or Sub (filter 1,
// byte by byte: the bytes of one pixel or less), and unfiltered at one byte a pixel.
bool ReadRows(const char* path, Rows& plain, Rows& up, Rows& sub, Rows& bytes) {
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
    const size_t height = png_get_image_height(png, info), width = png_get_image_width(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    const int depth = png_get_bit_depth(png, info);
    plain.assign(height * (rowBytes + 1), 0);
    std::vector<png_bytep> rows(height);
    for (size_t y = 0; y < height; ++y) rows[y] = &plain[y * (rowBytes + 1) + 1];
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    if (depth > 8) return false;
    up = plain;
    sub = plain;
    for (size_t y = 0; y < height; ++y) {
        const unsigned char* row = &plain[y * (rowBytes + 1) + 1];
        sub[y * (rowBytes + 1)] = 1;
        for (size_t x = 1; x < rowBytes; ++x) sub[y * (rowBytes + 1) + 1 + x] = row[x] - row[x - 1];
        if (y == 0) continue;
        up[y * (rowBytes + 1)] = 2;
        for (size_t x = 0; x < rowBytes; ++x)
            up[y * (rowBytes + 1) + 1 + x] = row[x] - row[x - (rowBytes + 1)];
    }
    // One byte a pixel: each packed index on its own.
    const size_t perByte = static_cast<size_t>(8 / depth);
    bytes.assign(height * (width + 1), 0);
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x) {
            const unsigned b = plain[y * (rowBytes + 1) + 1 + x / perByte];
            const unsigned shift =
                static_cast<unsigned>(8 - depth) -
                static_cast<unsigned>(depth) * static_cast<unsigned>(x % perByte);
            bytes[y * (width + 1) + 1 + x] =
                static_cast<unsigned char>((b >> shift) & ((1u << depth) - 1));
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

// CRC-32 of the rows (what each PNG chunk carries), by libdeflate or by zlib.
void Crc(benchmark::State& state, const Rows* rows, bool zlib) {
    uint32_t crc = 0;
    for (auto _ : state) {
        crc = zlib ? static_cast<uint32_t>(crc32(0, rows->data(), static_cast<uInt>(rows->size())))
                   : libdeflate_crc32(0, rows->data(), rows->size());
        benchmark::DoNotOptimize(crc);
    }
}

}  // namespace

int main(int argc, char** argv) {
    static Rows plain, up, sub, bytes;
    const char* input = std::getenv("KELVARN_PNG_INPUT");
    if (!input || !ReadRows(input, plain, up, sub, bytes)) {
        std::fprintf(stderr, "KELVARN_PNG_INPUT must name a readable palette or grey PNG\n");
        return 1;
    }
    for (const auto& [filter, rows] : {std::pair{"none", &plain}, std::pair{"up", &up},
                                       std::pair{"sub", &sub}, std::pair{"none-8bit", &bytes}}) {
        const std::string f = filter;
        for (int level : {1, 2, 6})
            benchmark::RegisterBenchmark(("zlib/" + f + "/level" + std::to_string(level)).c_str(),
                                         Zlib, rows, level, Z_DEFAULT_STRATEGY);
        benchmark::RegisterBenchmark(("zlib/" + f + "/level1/filtered").c_str(), Zlib, rows, 1,
                                     Z_FILTERED);
        benchmark::RegisterBenchmark(("zlib/" + f + "/level1/rle").c_str(), Zlib, rows, 1, Z_RLE);
        benchmark::RegisterBenchmark(("zlib/" + f + "/level1/huffman").c_str(), Zlib, rows, 1,
                                     Z_HUFFMAN_ONLY);
        for (int level : {0, 1, 2, 6})
            benchmark::RegisterBenchmark(
                ("libdeflate/" + f + "/level" + std::to_string(level)).c_str(), Libdeflate, rows,
                level);
    }
    benchmark::RegisterBenchmark("crc32/libdeflate", Crc, &plain, false);
    benchmark::RegisterBenchmark("crc32/zlib", Crc, &plain, true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
