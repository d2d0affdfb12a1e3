// The tile browser's keys, pointer, hit test and drawing.
#include "app/tile_browser_page.h"

#include <algorithm>

#include "app/overlay_style.h"
#include "app/viewer_keys.h"

namespace kelvarn {

namespace {

// Holds one chosen tile set and one frame under the pointer, and lays out the set's frames row by
// row on a fixed grid. Press changes the set and drops the frame; Point finds the frame again
// through TileAtPicture. Draw and TileAtPicture use the same grid constants and must stay each
// other's inverse, or the footer names a frame other than the one pointed at. The level comes in
// with each call and is not kept here.
constexpr int kTileSets = 3;
// The grid: its top left, the distance between tiles, tiles a row.
constexpr int kGridLeft = 40, kGridTop = 20, kGridPitch = 20, kGridColumns = 30;

const char16_t* const kSetNames[] = {u"Background", u"Foreground", u"Bonus"};

// The order must match kSetNames and the names in Draw. set is not checked, so it must be 0 to 2;
// the image returned may be null.
const ImagePtr& SetImage(const LoadedLevel& level, int32_t set) {
    const ImagePtr* sets[] = {&level.bgTiles, &level.fgTiles, &level.bonusTiles};
    return *sets[set];
}

}  // namespace

void TileBrowserPage::Open(int32_t set) {
    tileSet_ = std::clamp(set, 0, kTileSets - 1);
    hoverTile_.reset();
}

PageReply TileBrowserPage::Press(Key key) {
    switch (KeyCode(key)) {
        case KeyCode(Key::PageUp):
            // kTileSets is added first because -1 % 3 is -1 in C++, a bad index; from set 0 this
            // gives (0 + 3 - 1) % 3 = 2.
            tileSet_ = (tileSet_ + kTileSets - 1) % kTileSets;
            hoverTile_.reset();
            return PageReply::Changed();
        case KeyCode(Key::PageDown):
            tileSet_ = (tileSet_ + 1) % kTileSets;
            hoverTile_.reset();
            return PageReply::Changed();
        case KeyCode(Key::Escape):
        case KeyCode(kKeyT):
            return PageReply::Close();
        default:
            return {};
    }
}

PageReply TileBrowserPage::Point(const PagePointer& pointer, const Screen&,
                                 const LoadedLevel& level) {
    const std::optional<int32_t> tile =
        pointer.inPicture ? TileAtPicture(level, pointer.x, pointer.y) : std::nullopt;
    // Moves within one tile ask for no new picture.
    if (tile == hoverTile_) return {};
    hoverTile_ = tile;
    return PageReply::Changed();
}

std::optional<int32_t> TileBrowserPage::TileAtPicture(const LoadedLevel& level, int px,
                                                      int py) const {
    const ImagePtr& image = SetImage(level, tileSet_);
    // Tested before dividing, since division truncates towards zero: px 30 would give column 0.
    if (!image || px < kGridLeft || py < kGridTop) return std::nullopt;
    const int column = (px - kGridLeft) / kGridPitch;
    // A column past the last would count as the next row: px 640 gives column 30, hence frame 30.
    if (column >= kGridColumns) return std::nullopt;
    // The division runs first and yields the whole row: px 75, py 45 is column 1, row 1, frame 31.
    const int32_t frame = (py - kGridTop) / kGridPitch * kGridColumns + column;
    return image->HasFrame(frame) ? std::optional<int32_t>(frame) : std::nullopt;
}

void TileBrowserPage::Draw(Screen& screen, const LoadedLevel& level) const {
    const Text names[] = {level.map ? level.map->bgtile : Text(),
                          level.map ? level.map->fgtile : Text(),
                          level.map ? level.map->bonustile : Text()};
    const ImagePtr& image = SetImage(level, tileSet_);
    const CanvasPtr& canvas = screen.GetCanvas();
    screen.SetColorRGB(kTextColour);
    Text title = Text(kSetNames[tileSet_]) + u" tiles " + names[tileSet_] + u": ";
    title += image ? Decimal(image->FrameCount()) + u" frames" : Text(u"not loaded");
    screen.DrawTextVirtual(title, 4, 4, TextStyle::Outline, kOutlineColour);
    const int frames = image ? image->FrameCount() : 0;
    for (int frame = 0; frame < frames; ++frame) {
        const int column = frame % kGridColumns, row = frame / kGridColumns;
        const auto y = static_cast<float>(kGridTop + row * kGridPitch);
        if (column == 0)
            screen.DrawTextVirtual(Decimal(frame), 2, y + 4, TextStyle::Outline, kOutlineColour);
        screen.DrawImageVirtual(image, static_cast<float>(kGridLeft + column * kGridPitch), y,
                                frame);
    }
    Text footer = u"Page Up / Page Down: other set   Esc / T: close";
    if (hoverTile_) footer = u"Frame " + Decimal(*hoverTile_) + u"   " + footer;
    const int lineHeight = canvas->GetFont()->Height();
    screen.DrawTextVirtual(footer, 4, static_cast<float>(canvas->Height() - 3 - lineHeight),
                           TextStyle::Outline, kOutlineColour);
}

}  // namespace kelvarn
