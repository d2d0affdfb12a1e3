// What the viewer draws over or instead of the map, in picture pixels: the cursor
// information (status line and cell outline), the open page and the note.
#include "app/cell_info_text.h"
#include "app/overlay_style.h"
#include "app/viewer.h"

namespace kelvarn {

void Viewer::DrawCursorInfo() {
    // A held cell goes before the one under the pointer, so the information stays put while the
    // pointer moves.
    const std::optional<CellPosition> shown =
        inspection_.held ? inspection_.held : inspection_.hover;
    const std::optional<CellInspection> cell =
        shown ? InspectCell(level_, shown->x, shown->y) : std::nullopt;
    const CanvasPtr& canvas = screen_.GetCanvas();
    if (cell) {
        // One picture pixel wide, along the cell's edge as the zoom places it.
        const double sx = kTileSize * zoomScaleX_, sy = kTileSize * zoomScaleY_;
        // Uses the scale saved by DrawOverlays, because the screen's own is no longer the zoom's.
        // With 32-pixel cells and ScrollX 3, cell 5 starts at (5 - 3) * 32 = 64.
        const auto x0 = static_cast<float>((cell->x - view_.ScrollX) * sx);
        const auto y0 = static_cast<float>((cell->y - view_.ScrollY) * sy);
        const auto w = static_cast<float>(sx), h = static_cast<float>(sy);
        screen_.SetColorRGB(kCellOutlineColour);
        screen_.DrawRectVirtual(x0, y0, w, 1);
        // The bottom and right lines are moved in by one pixel to stay inside the cell and off its
        // neighbours.
        screen_.DrawRectVirtual(x0, y0 + h - 1, w, 1);
        screen_.DrawRectVirtual(x0, y0, 1, h);
        screen_.DrawRectVirtual(x0 + w - 1, y0, 1, h);
    }
    Text text = cell ? CellInfoText(*cell) : Text(u"No map cell under the pointer");
    if (cell && inspection_.held) text += u"  (held: click to let go)";
    // The 8 pixels are the left margin of 4 and the same on the right.
    const std::vector<Text> lines =
        screen_.WrapTextByWidth(text, static_cast<float>(canvas->Width() - 8));
    const int lineHeight = canvas->GetFont()->Height();
    // Placed from the bottom up, so more wrapped lines push the start higher: on a canvas 480
    // high, two lines of 8 start at 480 - 3 - 16 = 461.
    float y =
        static_cast<float>(canvas->Height() - 3 - lineHeight * static_cast<int>(lines.size()));
    screen_.SetColorRGB(kTextColour);
    for (const Text& line : lines) {
        screen_.DrawTextVirtual(line, 4, y, TextStyle::Outline, kOutlineColour);
        y += static_cast<float>(lineHeight);
    }
}

void Viewer::DrawNote() {
    screen_.SetColorRGB(kTextColour);
    screen_.DrawTextBlock(note_, 4, 4, static_cast<float>(screen_.GetCanvas()->Width() - 8), 100,
                          TextAlign::Start, TextAlign::Start, TextStyle::Outline, kOutlineColour);
}

// Nothing is drawn and nothing of the screen changes while no overlay is on.
void Viewer::DrawOverlays() {
    const bool info = !openPage_ && inspection_.showInfo;
    if (!info && !openPage_ && note_.empty()) return;
    zoomScaleX_ = screen_.VirtualScaleX();
    zoomScaleY_ = screen_.VirtualScaleY();
    const uint32_t colour = screen_.GetColorRGB();
    screen_.SetVirtualResolution(ScreenWidth, ScreenHeight);
    if (info) DrawCursorInfo();
    if (openPage_) openPage_->Draw(screen_, level_);
    if (!note_.empty()) DrawNote();
    screen_.SetVirtualResolution(ScreenWidth / view_.ZoomFactor, ScreenHeight / view_.ZoomFactor);
    screen_.SetColorRGB(colour);
}

void Viewer::ShowNote(const Text& text) {
    note_ = text;
    // A new note replaces the old one and starts its own two seconds. Step clears it at the first
    // turn at or after this time; drawing it is left to the next redraw.
    noteUntilMs_ = clock_->NowMs() + 2000;
}

}  // namespace kelvarn
