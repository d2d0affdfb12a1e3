// The BMP writer: a 14-byte file header, a 40-byte BITMAPINFOHEADER, then the rows.
#include "platform/bmp_io.h"

#include <cstdint>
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

}  // namespace

bool WriteBmp(const PixelImage& image, OutputFile& out) {
    const int w = image.Width(), h = image.Height();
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
    std::vector<uint8_t> row(rowBytes, 0);
    for (int y = h - 1; ok && y >= 0; --y) {
        const uint8_t* src = image.Data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x) {  // RGBA to BGR
            row[3 * x] = src[4 * x + 2];
            row[3 * x + 1] = src[4 * x + 1];
            row[3 * x + 2] = src[4 * x];
        }
        ok = out.Write(row.data(), rowBytes);
    }
    return ok;
}

bool WriteBmp(const PixelImage& image, const Text& path) {
    std::string error;
    std::unique_ptr<OutputFile> out = OutputFile::Open(BytesFromText(path), error);
    return out && WriteBmp(image, *out) && out->Commit();
}

}  // namespace kelvarn
