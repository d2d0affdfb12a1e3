// The planar decoders: each gathers its planes (and mask) from the stream into byte
// buffers, then one composer per pixel depth turns them into RGBA pixels.
#include "graphics/planar_decoders.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace kelvarn {

const Palette& CgaPalette() {
    static const Palette palette = {0xFF000000, 0xFF55FFFF, 0xFFFF55FF, 0xFFFFFFFF};
    return palette;
}

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000;
// Bytes between the planes of DecodeGappedPlanes and the banks of DecodeCgaInterlaced.
constexpr int kGapBytes = 192;

// A position computed in 64 bits, held to what Seek can take.
void SeekTo(TStream& stream, int64_t position) {
    stream.Seek(int(std::clamp<int64_t>(position, INT_MIN, INT_MAX)));
}

// A pixel value in the byte order of PixelImage memory (R, G, B, A), stored as one word.
uint32_t MemoryWord(uint32_t argb) {
    const uint8_t bytes[4] = {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb),
                              uint8_t(argb >> 24)};
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// The memory words of a palette's first Colours entries at index mask state (0 clear,
// 1 set) * Colours + colour number, with the opacity rule of the options applied.
// Entries that the palette does not have read as opaque black.
template <int Colours>
struct ColourTable {
    uint32_t word[2 * Colours];

    ColourTable(const Palette& palette, uint8_t options) {
        for (int c = 0; c < Colours; ++c) {
            uint32_t value = size_t(c) < palette.size() ? palette[size_t(c)] : kOpaqueBlack;
            for (int maskSet = 0; maskSet < 2; ++maskSet) {
                bool opaque = HasOption(options, PlanarOption::Opaque) ||
                              (maskSet != 0) != (HasOption(options, PlanarOption::InvertMask));
                word[maskSet * Colours + c] = MemoryWord(opaque ? value : value & 0x00FFFFFF);
            }
        }
    }
};

// Zero-filled bytes; small sizes (every tile) stay off the heap.
class ByteBuffer {
public:
    explicit ByteBuffer(size_t size) : size_(size) {
        if (size > sizeof(small_)) {
            large_.assign(size, 0);
            data_ = large_.data();
        } else {
            std::memset(small_, 0, size);
        }
    }
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    uint8_t* Data() { return data_; }
    int Size() const { return int(size_); }

private:
    uint8_t small_[1024];
    std::vector<uint8_t> large_;
    uint8_t* data_ = small_;
    size_t size_;
};

// Where byte j of the mask and of colour planes 0 to 3 lie: at mask[j * stride] and
// plane[k][j * stride]. A null mask counts as all set.
struct PlaneBytes {
    const uint8_t* mask = nullptr;
    const uint8_t* plane[4] = {};
    size_t stride = 1;
};

// Byte i (counted from the least significant) of Spread(b) is bit 7 - i of b: the eight
// pixels of a plane byte, leftmost first, one byte each.
constexpr uint64_t Spread(unsigned b) {
    uint64_t spread = 0;
    for (int i = 0; i < 8; ++i) spread |= uint64_t((b >> (7 - i)) & 1) << (8 * i);
    return spread;
}
struct SpreadTable {
    uint64_t of[256];
    constexpr SpreadTable() : of() {
        for (unsigned b = 0; b < 256; ++b) of[b] = Spread(b);
    }
};
constexpr SpreadTable kSpread;

// The 4-plane picture of widthBytes x height bytes a plane, colours from the palette.
PixelImagePtr ComposePlanes(int widthBytes, int height, const PlaneBytes& in, uint8_t options,
                            const Palette& palette) {
    PixelImagePtr image = CreatePixelImage(widthBytes * 8, height);
    const ColourTable<16> table(palette, options);
    uint8_t* out = image->Data();
    const size_t n = size_t(widthBytes) * size_t(height);
    // Plane byte j holds pixels 8j to 8j + 7, which lie one after another in memory.
    for (size_t j = 0, at = 0; j < n; ++j, at += in.stride) {
        // Eight table indices at once, one a byte: colour bits 0-3 and the mask bit 4.
        const uint64_t indices = kSpread.of[in.plane[0][at]] | kSpread.of[in.plane[1][at]] << 1 |
                                 kSpread.of[in.plane[2][at]] << 2 |
                                 kSpread.of[in.plane[3][at]] << 3 |
                                 (in.mask ? kSpread.of[in.mask[at]] : kSpread.of[0xFF]) << 4;
        for (int i = 0; i < 8; ++i, out += 4)
            std::memcpy(out, &table.word[(indices >> (8 * i)) & 0x1F], 4);
    }
    return image;
}

// Writes the four 2-bit pixels of colour byte c and mask byte m to out.
void PutCgaByte(uint8_t* out, unsigned c, unsigned m, const ColourTable<4>& table) {
    for (int shift = 6; shift >= 0; shift -= 2) {
        const unsigned maskSet = ((m >> shift) & 3) != 0 ? 1 : 0;
        std::memcpy(out, &table.word[maskSet * 4 + ((c >> shift) & 3)], 4);
        out += 4;
    }
}

// Closes a stream that a decoder opened for its source, also when a read raises.
struct CloseWhenDone {
    StreamPtr stream;
    ~CloseWhenDone() {
        if (stream) stream->Close();
    }
};

}  // namespace

PixelImagePtr DecodePlanesStrided(const StreamPtr& stream, uint8_t options, int widthBytes,
                                  int height, int start, int planeSize, const Palette& palette) {
    if (!stream || !FitsPlanes(widthBytes, height, 8)) return nullptr;
    const int n = widthBytes * height;
    const bool masked = HasOption(options, PlanarOption::Masked);
    if (start == -1) start = stream->Pos();
    if (planeSize == -1) planeSize = stream->Size() / (masked ? 5 : 4);

    // Mask (when present) and the four colour planes, n bytes each.
    ByteBuffer buffer(size_t(n) * 5);
    uint8_t* mask = buffer.Data();
    uint8_t* colour = mask + n;
    int64_t first = start;
    if (masked) {
        SeekTo(*stream, start);
        stream->ReadBytes(mask, n);
        first += planeSize;
    }
    PlaneBytes in;
    in.mask = masked ? mask : nullptr;
    for (int k = 0; k < 4; ++k) {
        SeekTo(*stream, first + int64_t(k) * planeSize);
        stream->ReadBytes(colour + size_t(k) * n, n);
        in.plane[k] = colour + size_t(k) * n;
    }
    return ComposePlanes(widthBytes, height, in, options, palette);
}

PixelImagePtr DecodePlanes(const StreamPtr& stream, uint8_t options, int widthBytes, int height,
                           int start, const Palette& palette) {
    if (!FitsPlanes(widthBytes, height, 8)) return nullptr;
    return DecodePlanesStrided(stream, options, widthBytes, height, start, widthBytes * height,
                               palette);
}

PixelImagePtr DecodeInterleavedPlanes(const StreamPtr& stream, uint8_t options, int widthBytes,
                                      int height, int start, const Palette& palette) {
    if (!stream || !FitsPlanes(widthBytes, height, 8)) return nullptr;
    const bool masked = HasOption(options, PlanarOption::Masked);
    const size_t group = masked ? 5 : 4;
    const size_t n = size_t(widthBytes) * size_t(height);
    if (start != -1) stream->Seek(start);

    ByteBuffer buffer(n * group);
    stream->ReadBytes(buffer.Data(), buffer.Size());
    PlaneBytes in;
    in.stride = group;
    const uint8_t* colour = buffer.Data() + (masked ? 1 : 0);
    in.mask = masked ? buffer.Data() : nullptr;
    for (int k = 0; k < 4; ++k) in.plane[k] = colour + k;
    return ComposePlanes(widthBytes, height, in, options, palette);
}

PixelImagePtr DecodeGappedPlanes(const StreamSource& source, int widthBytes, int height,
                                 const Palette& palette) {
    if (!FitsPlanes(widthBytes, height, 8)) return nullptr;
    CloseWhenDone input{OpenInputStream(source)};
    if (!input.stream) return nullptr;
    const int n = widthBytes * height;

    ByteBuffer buffer(size_t(n) * 4);
    PlaneBytes in;
    for (int k = 0; k < 4; ++k) {
        if (k > 0) input.stream->SkipBytes(kGapBytes);
        in.plane[k] = buffer.Data() + size_t(k) * n;
        input.stream->ReadBytes(buffer.Data() + size_t(k) * n, n);
    }
    return ComposePlanes(widthBytes, height, in, 0, palette);
}

PixelImagePtr DecodeCgaMasked(const StreamPtr& stream, uint8_t options, int widthBytes, int height,
                              int start) {
    if (!stream || !FitsPlanes(widthBytes, height, 4)) return nullptr;
    const bool masked = HasOption(options, PlanarOption::Masked);
    const int n = widthBytes * height;
    if (start != -1) stream->Seek(start);

    // Mask block (when present), then the colour block.
    ByteBuffer buffer(size_t(n) * 2);
    uint8_t* mask = buffer.Data();
    uint8_t* colour = mask + n;
    if (masked) stream->ReadBytes(mask, n);
    stream->ReadBytes(colour, n);

    PixelImagePtr image = CreatePixelImage(widthBytes * 4, height);
    const ColourTable<4> table(CgaPalette(), options);
    uint8_t* out = image->Data();
    for (int j = 0; j < n; ++j, out += 16)
        PutCgaByte(out, colour[j], masked ? mask[j] : 0xFF, table);
    return image;
}

PixelImagePtr DecodeCgaInterlaced(const StreamSource& source, int widthBytes, int height) {
    if (!FitsPlanes(widthBytes, height, 4)) return nullptr;
    CloseWhenDone input{OpenInputStream(source)};
    if (!input.stream) return nullptr;
    const int bankBytes = widthBytes * height / 2;

    ByteBuffer buffer(size_t(bankBytes) * 2);
    input.stream->ReadBytes(buffer.Data(), bankBytes);
    input.stream->SkipBytes(kGapBytes);
    input.stream->ReadBytes(buffer.Data() + bankBytes, bankBytes);

    const int width = widthBytes * 4;
    PixelImagePtr image = CreatePixelImage(width, height);
    // With an odd height the banks leave (part of) the last row uncovered; it stays
    // opaque black, as if the data had held zero bytes there.
    if (height % 2 != 0) image->Fill(CgaPalette()[0]);
    const ColourTable<4> table(CgaPalette(), 0);
    for (int bank = 0; bank < 2; ++bank) {
        const uint8_t* bytes = buffer.Data() + size_t(bank) * bankBytes;
        for (int i = 0; i < bankBytes; ++i) {
            // Byte i holds pixels 4i to 4i + 3 of the bank: bank row i / widthBytes.
            int y = 2 * (i / widthBytes) + bank;
            if (y >= height) break;
            int x = (i % widthBytes) * 4;
            PutCgaByte(image->Data() + (size_t(y) * width + x) * 4, bytes[i], 0xFF, table);
        }
    }
    return image;
}

}  // namespace kelvarn
