/*
 * Lays a level's planes out for a new width and height and rebuilds the decoded contents of its
 * background and foreground entries from them. Both size checks come before the first change, so a
 * refusal leaves the level and the contents untouched. The level's planes are relaid first, and
 * the contents are then written from those planes and the level's flags, which keeps the two in
 * step.
 */
#include "import/level_resize.h"

#include <algorithm>

namespace kelvarn {

namespace {

constexpr size_t kBackgroundHead = 8;  // width, height, six flag bytes
constexpr size_t kForegroundHead = 2;  // two flag bytes

// The plane's cells laid out for the new size.
std::vector<uint16_t> Relaid(const std::vector<uint16_t>& cells, int oldWidth, int oldHeight,
                             int width, int height) {
    // Filled with 0, which is what cells outside the old size keep.
    std::vector<uint16_t> out(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int y = 0; y < std::min(oldHeight, height); ++y)
        for (int x = 0; x < std::min(oldWidth, width); ++x) {
            const size_t from = static_cast<size_t>(y) * oldWidth + x;
            // A plane may hold fewer cells than its width and height call for; the missing ones
            // stay 0.
            if (from < cells.size()) out[static_cast<size_t>(y) * width + x] = cells[from];
        }
    return out;
}

}  // namespace

std::string ResizeLevel(TQuarlMap& level, Bytes& background, Bytes& foreground, int width,
                        int height) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width < 1 || width > 255 || height < 1 || height > 255)
        return "the map is " + size + " cells; a level has 1 to 255 x 1 to 255";
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Two bytes a cell: 181 x 181 makes 65,530 bytes and fits, 182 x 181 makes 65,892 and is
    // refused.
    const size_t backgroundBytes = kBackgroundHead + 2 * cells;
    if (backgroundBytes > static_cast<size_t>(kEntryLimit))
        return "the map's " + size + " cells make a background plane of " +
               std::to_string(backgroundBytes) + " bytes, more than the 65,535 bytes an entry " +
               "holds";
    // Relaid needs the old width to find each row, so Width and Height are set only afterwards.
    for (std::vector<uint16_t>& plane : level.Planes)
        plane = Relaid(plane, level.Width, level.Height, width, height);
    level.Width = static_cast<uint8_t>(width);
    level.Height = static_cast<uint8_t>(height);
    if (!background.empty()) {
        Bytes content(backgroundBytes, 0);
        content[0] = level.Width;
        content[1] = level.Height;
        std::copy(level.bgFlags.begin(), level.bgFlags.end(), content.begin() + 2);
        for (size_t i = 0; i < cells; ++i) {
            // Low byte first, then the high byte.
            content[kBackgroundHead + 2 * i] = static_cast<uint8_t>(level.Planes[0][i]);
            content[kBackgroundHead + 2 * i + 1] = static_cast<uint8_t>(level.Planes[0][i] >> 8);
        }
        background = std::move(content);
    }
    if (!foreground.empty()) {
        Bytes content(kForegroundHead + cells, 0);
        std::copy(level.fgFlags.begin(), level.fgFlags.end(), content.begin());
        // The foreground content has one byte a cell, so only the low byte of the plane's value is
        // written.
        for (size_t i = 0; i < cells; ++i)
            content[kForegroundHead + i] = static_cast<uint8_t>(level.Planes[1][i]);
        foreground = std::move(content);
    }
    return {};
}

}  // namespace kelvarn
