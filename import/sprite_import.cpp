// The record of a sprite entry found, compared with the picture, and encoded anew as a
// mask record and one record per colour plane.
#include "import/sprite_import.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "archive/dat_entry_source.h"
#include "archive/memory_stream.h"
#include "graphics/sprite.h"
#include "import/palette_match.h"
#include "platform/message_box.h"

namespace kelvarn {

namespace {

// Offsets in a record: 0 length word, 2 the header (height at 3, width at 4, the
// offsets at 6 and 8, the rest ignored by the decoder), 14 the plane records.
constexpr size_t kHeaderAt = 2, kHeaderSize = 12;

// Hands out the entry's content for any sprite name.
class ContentSource : public DatEntrySource {
public:
    explicit ContentSource(const Bytes& content) : content_(content) {}
    MemoryStreamPtr Open(const Text&, int) const override {
        MemoryStreamPtr stream = CreateMemoryStream(static_cast<int>(content_.size()));
        if (!content_.empty()) stream->Write(content_.data(), static_cast<int>(content_.size()));
        stream->Seek(0);
        return stream;
    }

private:
    const Bytes& content_;
};

uint16_t Word(const Bytes& bytes, size_t at) {
    const uint8_t low = at < bytes.size() ? bytes[at] : 0;
    const uint8_t high = at + 1 < bytes.size() ? bytes[at + 1] : 0;
    return static_cast<uint16_t>(low | high << 8);
}

// The start of record index, as the decoder skips to it (each record's length word
// gives the bytes after it); nullopt when a skip reaches the end.
std::optional<size_t> RecordStart(const Bytes& content, int index) {
    size_t at = 1;
    for (int i = 0; i < index; ++i) {
        at += 2 + Word(content, at);
        if (at >= content.size()) return std::nullopt;
    }
    return at;
}

// The plane records of the picture: the mask, then each colour plane that has a bit set.
Bytes PlaneRecords(const PixelImage& picture, int& nearest) {
    const int width = picture.Width(), height = picture.Height();
    const size_t rowBytes = static_cast<size_t>((width + 7) / 8),
                 len = rowBytes * static_cast<size_t>(height);
    std::vector<uint8_t> mask(len, 0), planes[4];
    for (std::vector<uint8_t>& plane : planes) plane.assign(len, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t byte = static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x / 8);
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
            const uint32_t argb = picture.ReadPixel(x, y);
            if (TransparentPixel(argb)) {
                mask[byte] |= bit;
                continue;
            }
            bool exact = false;
            const int colour = NearestGameColour(argb, exact);
            nearest += !exact;
            // Plane 0 holds bit 3 of the colour number, plane 3 bit 0.
            for (int p = 0; p < 4; ++p)
                if ((colour >> (3 - p)) & 1) planes[p][byte] |= bit;
        }
    Bytes records{0};
    records.insert(records.end(), mask.begin(), mask.end());
    for (int p = 0; p < 4; ++p) {
        if (std::none_of(planes[p].begin(), planes[p].end(), [](uint8_t b) { return b != 0; }))
            continue;
        records.push_back(static_cast<uint8_t>(1 << p));
        records.insert(records.end(), planes[p].begin(), planes[p].end());
    }
    records.push_back(0);
    return records;
}

// A record of the entry: where it starts and its picture as it decodes (no pixels when it
// does not).
struct FoundRecord {
    std::optional<size_t> start;
    DecodedSprite decoded;
};

FoundRecord FindRecord(const Bytes& original, int index) {
    FoundRecord found;
    found.start = index >= 0 ? RecordStart(original, index) : std::nullopt;
    SilentMessageBox quiet;  // the entry's own flag byte stays as it is
    if (found.start) found.decoded = DecodeSprite(ContentSource(original), u"SPRITE", index, quiet);
    return found;
}

std::string RecordRefusal(const FoundRecord& found, int index, int64_t width, int64_t height) {
    if (!found.decoded.pixels)
        return "the entry has no record " + std::to_string(index) + " that decodes";
    const PixelImage& before = *found.decoded.pixels;
    if (width == before.Width() && height == before.Height()) return "";
    return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels; record " + std::to_string(index) + " is " + std::to_string(before.Width()) +
           " x " + std::to_string(before.Height());
}

}  // namespace

std::string SpritePictureRefusal(const Bytes& original, int index, int64_t width, int64_t height) {
    return RecordRefusal(FindRecord(original, index), index, width, height);
}

SpriteImport ImportSprite(const Bytes& original, int index, const PixelImage& picture) {
    SpriteImport result;
    const FoundRecord found = FindRecord(original, index);
    result.error = RecordRefusal(found, index, picture.Width(), picture.Height());
    if (!result.error.empty()) return result;
    const std::optional<size_t> start = found.start;
    const PixelImage& before = *found.decoded.pixels;
    bool same = true;
    for (int y = 0; y < picture.Height() && same; ++y)
        for (int x = 0; x < picture.Width() && same; ++x)
            same = SamePixel(picture.ReadPixel(x, y), before.ReadPixel(x, y));
    result.content = original;
    if (same) return result;

    const Bytes planes = PlaneRecords(picture, result.nearestPixels);
    const size_t length = kHeaderSize + planes.size();
    if (length > 65535) {
        result.error =
            "the record would take " + std::to_string(length) + " bytes; a record holds 65535";
        return result;
    }
    const size_t end = std::min(original.size(), *start + 2 + Word(original, *start));
    Bytes record{static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)};
    for (size_t i = 0; i < kHeaderSize; ++i)
        record.push_back(*start + kHeaderAt + i < original.size() ? original[*start + kHeaderAt + i]
                                                                  : 0);
    record.insert(record.end(), planes.begin(), planes.end());
    result.content.erase(
        result.content.begin() + static_cast<std::ptrdiff_t>(*start),
        result.content.begin() + static_cast<std::ptrdiff_t>(std::max(end, *start)));
    result.content.insert(result.content.begin() + static_cast<std::ptrdiff_t>(*start),
                          record.begin(), record.end());
    result.changed = true;
    return result;
}

}  // namespace kelvarn
