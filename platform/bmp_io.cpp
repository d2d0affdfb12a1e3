// The BMP writer: a 14-byte file header, a 40-byte BITMAPINFOHEADER, then the rows.
#include "platform/bmp_io.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/output_file.h"

namespace kelvarn {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Writes a w x h BMP whose rows fillRow(y, row) gives as BGR bytes; fillRow may write one
// byte beyond the row's pixels. Rows go out in blocks of about 1 MiB, a few writes for a
// large picture.
template <class FillRow>
bool WriteBmpRows(int w, int h, OutputFile& out, FillRow&& fillRow) {
    const size_t rowBytes = (static_cast<size_t>(w) * 3 + 3) & ~size_t(3);
    const uint32_t dataBytes = static_cast<uint32_t>(rowBytes * static_cast<size_t>(h));
    std::vector<uint8_t> head;
    head.push_back('B');
    head.push_back('M');
    Put32(head, 54 + dataBytes);  // file size
    Put32(head, 0);
    Put32(head, 54);  // offset of the rows
    Put32(head, 40);  // BITMAPINFOHEADER
    Put32(head, static_cast<uint32_t>(w));
    Put32(head, static_cast<uint32_t>(h));  // positive: bottom-up
    Put16(head, 1);                         // planes
    Put16(head, 24);                        // bits per pixel
    Put32(head, 0);                         // no compression
    Put32(head, dataBytes);
    Put32(head, 2835);  // 72 dpi
    Put32(head, 2835);
    Put32(head, 0);
    Put32(head, 0);

    bool ok = out.Write(head.data(), head.size());
    const int blockRows = static_cast<int>(std::max<size_t>(1, (size_t{1} << 20) / rowBytes));
    std::vector<uint8_t> block(rowBytes * static_cast<size_t>(std::min(blockRows, h)) + 1, 0);
    for (int y = h - 1; ok && y >= 0;) {
        size_t filled = 0;
        for (int r = 0; r < blockRows && y >= 0; ++r, --y, filled += rowBytes)
            fillRow(y, block.data() + filled);
        ok = out.Write(block.data(), filled);
    }
    return ok;
}

}  // namespace

bool WriteBmp(const PixelImage& image, OutputFile& out) {
    const int w = image.Width();
    return WriteBmpRows(w, image.Height(), out, [&](int y, uint8_t* row) {
        const uint8_t* src = image.Data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x) {  // RGBA to BGR
            row[3 * x] = src[4 * x + 2];
            row[3 * x + 1] = src[4 * x + 1];
            row[3 * x + 2] = src[4 * x];
        }
    });
}

bool WriteBmp(const IndexPicture& picture, OutputFile& out) {
    const int w = picture.width;
    if (picture.indices.size() != static_cast<size_t>(w) * static_cast<size_t>(picture.height))
        return false;
    // Four bytes a pixel, B, G, R and one that the next pixel (or the row's padding)
    // writes over: one store each.
    uint8_t bgr[256][4] = {};
    for (size_t i = 0; i < picture.palette.size() && i < 256; ++i)
        for (int k = 0; k < 3; ++k) bgr[i][k] = picture.palette[i][2 - k];
    return WriteBmpRows(w, picture.height, out, [&](int y, uint8_t* row) {
        const uint8_t* src = picture.indices.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) std::memcpy(row + 3 * x, bgr[src[x]], 4);
        // The padding bytes of the row are 0 (the last store wrote into the first).
        for (size_t b = static_cast<size_t>(w) * 3;
             b < ((static_cast<size_t>(w) * 3 + 3) & ~size_t(3)); ++b)
            row[b] = 0;
    });
}

namespace {

template <class Picture>
bool WriteBmpFile(const Picture& picture, const Text& path) {
    std::string error;
    std::unique_ptr<OutputFile> out = OutputFile::Open(BytesFromText(path), error);
    return out && WriteBmp(picture, *out) && out->Commit();
}

}  // namespace

bool WriteBmp(const PixelImage& image, const Text& path) {
    return WriteBmpFile(image, path);
}

bool WriteBmp(const IndexPicture& picture, const Text& path) {
    return WriteBmpFile(picture, path);
}

}  // namespace kelvarn
