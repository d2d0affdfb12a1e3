// The block and interleaved planar encoders.
#include "graphics/planar_encoders.h"

#include <vector>

#include "graphics/palette.h"
#include "graphics/planar_decoders.h"

namespace kelvarn {

namespace {

// The mask byte and the four plane bytes of one group of 8 pixels.
struct GroupBytes {
    uint8_t mask = 0;
    uint8_t plane[4] = {};
};

// Matches pixels to a palette; pictures hold few distinct colours, so the last match is
// remembered.
class ColourMatcher {
public:
    explicit ColourMatcher(const Palette& palette) : palette_(palette) {}
    uint8_t Number(uint32_t pixel) {
        const uint32_t rgb = pixel & 0x00FFFFFF;
        if (!valid_ || rgb != lastRgb_) {
            lastRgb_ = rgb;
            lastNumber_ = NearestPaletteIndex(*ColorVectorFromInt(rgb), palette_);
            valid_ = true;
        }
        return lastNumber_;
    }

private:
    const Palette& palette_;
    bool valid_ = false;
    uint32_t lastRgb_ = 0;
    uint8_t lastNumber_ = 0;
};

// Pixels 8j..8j+7 of row y: pixel 8j goes into bit 7. The mask bit is bit 31 of the
// pixel (alpha 0x80 or more), inverted on request.
GroupBytes EncodeGroup(const PixelImage& image, int j, int y, bool invertMask,
                       ColourMatcher& matcher) {
    GroupBytes group;
    for (int k = 0; k < 8; ++k) {
        const uint32_t pixel = image.ReadPixel(8 * j + k, y);
        const uint8_t number = matcher.Number(pixel);
        group.mask = uint8_t((group.mask << 1) | (((pixel >> 31) & 1) ^ (invertMask ? 1 : 0)));
        for (int p = 0; p < 4; ++p)
            group.plane[p] = uint8_t((group.plane[p] << 1) | ((number >> p) & 1));
    }
    return group;
}

void ShowWriteError(MessageSink& messages) {
    messages.Show(T("ERROR: writing output"), true);
}

}  // namespace

int EncodePlanes(const PixelImagePtr& image, const StreamSource& target, const Palette& palette,
                 MessageSink& messages) {
    if (!image) return 0;
    if (image->Width() % 8 != 0) {
        messages.Show(T("ERROR: /8"), true);
        return 0;
    }
    const int widthBytes = image->Width() / 8;
    const size_t n = size_t(widthBytes) * size_t(image->Height());
    std::vector<uint8_t> planes(n * 4);
    ColourMatcher matcher(palette);
    for (int y = 0; y < image->Height(); ++y) {
        for (int j = 0; j < widthBytes; ++j) {
            const GroupBytes group = EncodeGroup(*image, j, y, false, matcher);
            const size_t at = size_t(y) * size_t(widthBytes) + size_t(j);
            for (int p = 0; p < 4; ++p) planes[size_t(p) * n + at] = group.plane[p];
        }
    }

    StreamPtr out = OpenOutputStream(target);
    if (!out) {
        ShowWriteError(messages);
        return 0;
    }
    if (!planes.empty()) out->WriteBytes(planes.data(), int(planes.size()));
    out->Close();
    return 0;
}

int EncodeInterleavedPlanes(const PixelImagePtr& image, uint8_t options, const StreamSource& target,
                            const Palette& palette, MessageSink& messages) {
    if (!image || image->Width() % 8 != 0) return 0;
    StreamPtr out = OpenOutputStream(target);
    if (!out) {
        ShowWriteError(messages);
        return 0;
    }
    const int widthBytes = image->Width() / 8;
    const bool withMask = options != 0;
    const bool invert = HasOption(options, PlanarOption::InvertMask);
    ColourMatcher matcher(palette);
    // One row of groups at a time: 5 bytes a group with the mask byte, 4 without.
    std::vector<uint8_t> row;
    row.reserve(size_t(widthBytes) * 5);
    for (int y = 0; y < image->Height(); ++y) {
        row.clear();
        for (int j = 0; j < widthBytes; ++j) {
            const GroupBytes group = EncodeGroup(*image, j, y, invert, matcher);
            if (withMask) row.push_back(group.mask);
            row.insert(row.end(), group.plane, group.plane + 4);
        }
        if (!row.empty()) out->WriteBytes(row.data(), int(row.size()));
    }
    out->Close();
    return 0;
}

}  // namespace kelvarn
