// What the viewer draws over or instead of the map, in picture pixels: the cursor
// information (status line and cell outline), the level list, the tile browser and the
// note; and the hit tests that map picture pixels back to their lines and tiles.
#include <algorithm>
#include <string>

#include "app/viewer.h"

namespace kelvarn {

namespace {

constexpr uint32_t kTextColour = 0xFFFFFF;
constexpr uint32_t kOutlineColour = 0x000000;
constexpr uint32_t kCellOutlineColour = 0xFFFF00;
constexpr uint32_t kPanelColour = 0x202020;
constexpr uint32_t kSelectionColour = 0x3050A0;

// The level list's box and lines.
constexpr int kListLeft = 80, kListTop = 16, kListWidth = 480, kListBottom = 464;
// The tile browser's grid: its top left, the distance between tiles, tiles a row.
constexpr int kGridLeft = 40, kGridTop = 20, kGridPitch = 20, kGridColumns = 30;

Text Decimal(int64_t value) {
    return T(std::to_string(value));
}

Text FrameText(const std::optional<int32_t>& frame) {
    return frame ? Decimal(*frame) : Text(u"-");
}

// The lines of the level list that fit, and the first one shown so that the selection
// stays near the middle.
struct ListLayout {
    int lineHeight = 10;
    int firstY = 0;  // top of the first entry line
    int32_t first = 0;
    int32_t rows = 0;
};

ListLayout LayoutList(int fontHeight, int32_t count, int32_t selection) {
    ListLayout layout;
    layout.lineHeight = fontHeight + 2;
    layout.firstY = kListTop + 4 + layout.lineHeight * 2;
    layout.rows = std::max((kListBottom - 4 - layout.firstY) / layout.lineHeight, 1);
    layout.first = std::clamp(selection - layout.rows / 2, 0, std::max(count - layout.rows, 0));
    return layout;
}

const char16_t* const kSetNames[] = {u"Background", u"Foreground", u"Bonus"};

}  // namespace

Text Viewer::CellInfoText(const CellInspection& cell) {
    Text text = u"Cell " + Decimal(cell.x) + u"," + Decimal(cell.y) + u"  bg " +
                FrameText(cell.backgroundFrame) + u"  flag " + Decimal(cell.flag) + u"  fg ";
    const CellSet set = cell.foregroundTile.set;
    text += set == CellSet::None
                ? Text(u"-")
                : T(ForegroundSetName(set)) + u" " + FrameText(cell.foregroundTile.frame);
    if (!cell.actors.empty()) {
        text += u"  actors:";
        for (size_t i = 0; i < cell.actors.size(); ++i)
            text += (i ? u", " : u" ") + Decimal(cell.actors[i].actor->ActorType) + u" " +
                    cell.actors[i].actor->SpriteFile;
    }
    return text;
}

std::optional<int32_t> Viewer::ListEntryAtPicture(int px, int py) const {
    const auto count = static_cast<int32_t>(levelList_.size());
    const ListLayout layout =
        LayoutList(screen_.GetCanvas()->GetFont()->Height(), count, inspection_.listSelection);
    if (px < kListLeft || px >= kListLeft + kListWidth || py < layout.firstY) return std::nullopt;
    const int32_t index = layout.first + (py - layout.firstY) / layout.lineHeight;
    if (index >= count || index >= layout.first + layout.rows) return std::nullopt;
    return index;
}

std::optional<int32_t> Viewer::TileAtPicture(int px, int py) const {
    const ImagePtr* sets[] = {&level_.bgTiles, &level_.fgTiles, &level_.bonusTiles};
    const ImagePtr& image = *sets[inspection_.tileSet];
    if (!image || px < kGridLeft || py < kGridTop) return std::nullopt;
    const int column = (px - kGridLeft) / kGridPitch;
    if (column >= kGridColumns) return std::nullopt;
    const int32_t frame = (py - kGridTop) / kGridPitch * kGridColumns + column;
    return image->HasFrame(frame) ? std::optional<int32_t>(frame) : std::nullopt;
}

void Viewer::DrawCursorInfo() {
    const std::optional<CellPosition> shown =
        inspection_.held ? inspection_.held : inspection_.hover;
    const std::optional<CellInspection> cell =
        shown ? InspectCell(level_, shown->x, shown->y) : std::nullopt;
    const CanvasPtr& canvas = screen_.GetCanvas();
    if (cell) {
        // One picture pixel wide, along the cell's edge as the zoom places it.
        const double sx = kTileSize * zoomScaleX_, sy = kTileSize * zoomScaleY_;
        const auto x0 = static_cast<float>((cell->x - view_.ScrollX) * sx);
        const auto y0 = static_cast<float>((cell->y - view_.ScrollY) * sy);
        const auto w = static_cast<float>(sx), h = static_cast<float>(sy);
        screen_.SetColorRGB(kCellOutlineColour);
        screen_.DrawRectVirtual(x0, y0, w, 1);
        screen_.DrawRectVirtual(x0, y0 + h - 1, w, 1);
        screen_.DrawRectVirtual(x0, y0, 1, h);
        screen_.DrawRectVirtual(x0 + w - 1, y0, 1, h);
    }
    Text text = cell ? CellInfoText(*cell) : Text(u"No map cell under the pointer");
    if (cell && inspection_.held) text += u"  (held: click to let go)";
    const std::vector<Text> lines =
        screen_.WrapTextByWidth(text, static_cast<float>(canvas->Width() - 8));
    const int lineHeight = canvas->GetFont()->Height();
    float y =
        static_cast<float>(canvas->Height() - 3 - lineHeight * static_cast<int>(lines.size()));
    screen_.SetColorRGB(kTextColour);
    for (const Text& line : lines) {
        screen_.DrawTextVirtual(line, 4, y, TextStyle::Outline, kOutlineColour);
        y += static_cast<float>(lineHeight);
    }
}

void Viewer::DrawLevelListPage() {
    const auto count = static_cast<int32_t>(levelList_.size());
    const int fontHeight = screen_.GetCanvas()->GetFont()->Height();
    const ListLayout layout = LayoutList(fontHeight, count, inspection_.listSelection);
    screen_.SetColorRGB(kPanelColour);
    screen_.DrawRectVirtual(kListLeft, kListTop, kListWidth, kListBottom - kListTop);
    screen_.SetColorRGB(kTextColour);
    screen_.DrawTextVirtual(u"Levels (" + Decimal(count) + u")   Return: open   Esc / L: close",
                            kListLeft + 8, kListTop + 4, TextStyle::Plain, 0);
    for (int32_t i = 0; i < layout.rows && layout.first + i < count; ++i) {
        const int32_t index = layout.first + i;
        const auto y = static_cast<float>(layout.firstY + i * layout.lineHeight);
        if (index == inspection_.listSelection) {
            screen_.SetColorRGB(kSelectionColour);
            screen_.DrawRectVirtual(kListLeft + 4, y - 1, kListWidth - 8,
                                    static_cast<float>(layout.lineHeight));
            screen_.SetColorRGB(kTextColour);
        }
        const Text& line = static_cast<size_t>(index) < listLines_.size()
                               ? listLines_[static_cast<size_t>(index)]
                               : Text();
        screen_.DrawTextVirtual(Decimal(index) + u"  " + line, kListLeft + 8, y, TextStyle::Plain,
                                0);
    }
}

void Viewer::DrawTileBrowserPage() {
    const ImagePtr* sets[] = {&level_.bgTiles, &level_.fgTiles, &level_.bonusTiles};
    const Text names[] = {level_.map ? level_.map->bgtile : Text(),
                          level_.map ? level_.map->fgtile : Text(),
                          level_.map ? level_.map->bonustile : Text()};
    const int32_t set = inspection_.tileSet;
    const ImagePtr& image = *sets[set];
    const CanvasPtr& canvas = screen_.GetCanvas();
    screen_.SetColorRGB(kTextColour);
    Text title = Text(kSetNames[set]) + u" tiles " + names[set] + u": ";
    title += image ? Decimal(image->FrameCount()) + u" frames" : Text(u"not loaded");
    screen_.DrawTextVirtual(title, 4, 4, TextStyle::Outline, kOutlineColour);
    const int frames = image ? image->FrameCount() : 0;
    for (int frame = 0; frame < frames; ++frame) {
        const int column = frame % kGridColumns, row = frame / kGridColumns;
        const auto y = static_cast<float>(kGridTop + row * kGridPitch);
        if (column == 0)
            screen_.DrawTextVirtual(Decimal(frame), 2, y + 4, TextStyle::Outline, kOutlineColour);
        screen_.DrawImageVirtual(image, static_cast<float>(kGridLeft + column * kGridPitch), y,
                                 frame);
    }
    Text footer = u"Page Up / Page Down: other set   Esc / T: close";
    if (inspection_.hoverTile)
        footer = u"Frame " + Decimal(*inspection_.hoverTile) + u"   " + footer;
    const int lineHeight = canvas->GetFont()->Height();
    screen_.DrawTextVirtual(footer, 4, static_cast<float>(canvas->Height() - 3 - lineHeight),
                            TextStyle::Outline, kOutlineColour);
}

void Viewer::DrawNote() {
    screen_.SetColorRGB(kTextColour);
    screen_.DrawTextBlock(note_, 4, 4, static_cast<float>(screen_.GetCanvas()->Width() - 8), 100,
                          TextAlign::Start, TextAlign::Start, TextStyle::Outline, kOutlineColour);
}

// Nothing is drawn and nothing of the screen changes while no overlay is on.
void Viewer::DrawOverlays() {
    const bool info = inspection_.page == InspectionPage::Map && inspection_.showInfo;
    if (!info && inspection_.page == InspectionPage::Map && note_.empty()) return;
    zoomScaleX_ = screen_.VirtualScaleX();
    zoomScaleY_ = screen_.VirtualScaleY();
    const uint32_t colour = screen_.GetColorRGB();
    screen_.SetVirtualResolution(ScreenWidth, ScreenHeight);
    if (info) DrawCursorInfo();
    if (inspection_.page == InspectionPage::LevelList) DrawLevelListPage();
    if (inspection_.page == InspectionPage::TileBrowser) DrawTileBrowserPage();
    if (!note_.empty()) DrawNote();
    screen_.SetVirtualResolution(ScreenWidth / view_.ZoomFactor, ScreenHeight / view_.ZoomFactor);
    screen_.SetColorRGB(colour);
}

void Viewer::ShowNote(const Text& text) {
    note_ = text;
    noteUntilMs_ = clock_->NowMs() + 2000;
}

}  // namespace kelvarn
