// The viewer's inspection input: the keys and the pointer go to the open page, or to the
// map's own keys (I, L, T, H, ?, F11 and F12) and pointer (drag, wheel, click, the cell under
// it).
#include <algorithm>

#include "app/viewer.h"
#include "app/viewer_keys.h"
#include "platform/picture_fit.h"

namespace kelvarn {

namespace {

// Floor division for picture offsets that may be negative (a pointer dragged outside).
int FloorDiv(int a, int b) {
    // Plain division would turn -1 / 2 into 0, and a pointer just left of the picture would pass
    // for pixel 0; here -((1 + 2 - 1) / 2) gives -1. The divisor must be positive.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

// Turning the information off also lets go of a held cell, so turning it on again starts with the
// cell under the pointer.
void Viewer::SetShowInfo(bool on) {
    inspection_.showInfo = on;
    if (!on) inspection_.held.reset();
}

void Viewer::OpenLevelList() {
    levelListPage_.Open(archivePath_, levelList_, currentLevel_);
    openPage_ = &levelListPage_;
}

void Viewer::OpenTileBrowser(int32_t set) {
    tileBrowserPage_.Open(set);
    openPage_ = &tileBrowserPage_;
}

void Viewer::OpenHelp() {
    openPage_ = &helpPage_;
}

void Viewer::ClosePage() {
    openPage_ = nullptr;
    screen_.FlushKeysAndRepeats();
}

// The index is stored first because SwitchLevel takes a method without arguments. Going through
// SwitchLevel, and not straight to the load, also brings the damage messages and the new map's
// scroll limits.
void Viewer::SwitchToLevel(int32_t index) {
    currentLevel_ = index;
    SwitchLevel(&Viewer::LoadCurrentLevel);
}

bool Viewer::Carry(const PageReply& reply) {
    if (reply.close) ClosePage();
    if (reply.openLevel) SwitchToLevel(*reply.openLevel);
    return reply.changed;
}

bool Viewer::ActOnMapPress(Key key) {
    switch (KeyCode(key)) {
        case KeyCode(kKeyI):
            SetShowInfo(!inspection_.showInfo);
            return true;
        case KeyCode(kKeyL):
            OpenLevelList();
            return true;
        case KeyCode(kKeyT):
            OpenTileBrowser(0);
            return true;
        case KeyCode(kKeyH):
        case KeyCode(kKeyQuestion):
            OpenHelp();
            return true;
        case KeyCode(kKeyF11): {
            const CanvasPtr& canvas = screen_.GetCanvas();
            canvas->SetFullscreen(!canvas->Fullscreen());
            return true;
        }
        case KeyCode(kKeyF12):
            SaveScreenshot();
            return true;
        default:
            return false;
    }
}

// The virtual scale must be the zoom's here, which is why DrawOverlays restores the resolution
// when it is done. The half pixel takes the middle of the picture pixel: with cells 32 pixels
// wide, px 31 gives 31.5 / 32, cell 0, and px 32 gives cell 1, both counted from the scroll
// position. Without a map, or beyond its edges, there is no cell.
std::optional<CellPosition> Viewer::CellAtPicture(int px, int py) const {
    if (!level_.map) return std::nullopt;
    const double side = kTileSize * screen_.VirtualScaleX();
    const double sideY = kTileSize * screen_.VirtualScaleY();
    const int64_t x = view_.ScrollX + static_cast<int64_t>((px + 0.5) / side);
    const int64_t y = view_.ScrollY + static_cast<int64_t>((py + 0.5) / sideY);
    if (x < 0 || y < 0 || x >= level_.map->Width || y >= level_.map->Height) return std::nullopt;
    return CellPosition{static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

// The left button moves the map with the pointer by whole tiles of the zoom; a press
// and release that scrolled nothing is a click, which holds the cell's information
// (with the information on) or lets it go.
bool Viewer::DragMap(const PointerState& pointer, int px, int py) {
    if (!drag_.active && pointer.leftPresses > 0 && PictureAt(pointer.pressX, pointer.pressY)) {
        // From where the press happened: a quick drag may come within one read.
        const PictureFit fit = Fit();
        drag_ = Drag{true,
                     FloorDiv(pointer.pressX - fit.x, fit.scale),
                     FloorDiv(pointer.pressY - fit.y, fit.scale),
                     view_.ScrollX,
                     view_.ScrollY,
                     false};
    }
    if (!drag_.active) return false;
    if (!pointer.leftDown && pointer.leftReleases > 0) {
        // It ends where the button went up: the pointer may have moved on within the read.
        const PictureFit fit = Fit();
        px = FloorDiv(pointer.releaseX - fit.x, fit.scale);
        py = FloorDiv(pointer.releaseY - fit.y, fit.scale);
    }
    bool changed = false;
    const int step = kTileSize * view_.ZoomFactor;
    const int32_t oldX = view_.ScrollX, oldY = view_.ScrollY;
    // Truncated towards zero: a tile's worth of movement either way scrolls one tile.
    ScrollTo(drag_.scrollX - (px - drag_.x) / step, drag_.scrollY - (py - drag_.y) / step);
    if (view_.ScrollX != oldX || view_.ScrollY != oldY) {
        drag_.moved = true;
        changed = true;
    }
    if (!pointer.leftDown) {
        drag_.active = false;
        if (!drag_.moved && inspection_.showInfo) {
            if (inspection_.held)
                inspection_.held.reset();
            else
                inspection_.held = CellAtPicture(drag_.x, drag_.y);
            changed = true;
        }
    }
    return changed;
}

// Worked out from the window's present size at each call, so a resize needs no stored value
// brought up to date.
PictureFit Viewer::Fit() const {
    const CanvasPtr& canvas = screen_.GetCanvas();
    return FitPicture(canvas->WindowWidth(), canvas->WindowHeight(), canvas->Width(),
                      canvas->Height());
}

bool Viewer::PictureAt(int wx, int wy) const {
    int px = 0, py = 0;
    const CanvasPtr& canvas = screen_.GetCanvas();
    // Just the yes or no is used; px and py are dropped, as DragMap does its own floor division to
    // get positions outside the picture too.
    return WindowToPicture(Fit(), canvas->Width(), canvas->Height(), wx, wy, px, py);
}

bool Viewer::ActOnMapPointer(const PointerState& pointer, int px, int py, bool inPicture) {
    bool changed = false;
    // The drag first, at the zoom it was made in; a drag still held goes on from here at
    // the wheel's new zoom.
    if (DragMap(pointer, px, py)) changed = true;
    if (pointer.wheel != 0) {
        const int from = view_.ZoomFactor;
        const int z = std::clamp(from + pointer.wheel, 1, 4);
        if (z != from) {
            // About the pointer: the cell under it stays under it, as far as the scroll
            // limits of the new zoom allow.
            const int32_t cx = view_.ScrollX + FloorDiv(px, kTileSize * from);
            const int32_t cy = view_.ScrollY + FloorDiv(py, kTileSize * from);
            SetZoom(static_cast<uint8_t>(z));
            if (inPicture)
                ScrollTo(cx - FloorDiv(px, kTileSize * z), cy - FloorDiv(py, kTileSize * z));
            if (drag_.active) drag_ = Drag{true, px, py, view_.ScrollX, view_.ScrollY, drag_.moved};
            changed = true;
        }
    }
    const std::optional<CellPosition> hover = inPicture ? CellAtPicture(px, py) : std::nullopt;
    if (hover != inspection_.hover) {
        inspection_.hover = hover;
        if (inspection_.showInfo && !inspection_.held) changed = true;
    }
    return changed;
}

bool Viewer::ReadInspectionInput() {
    Keyboard& keyboard = *screen_.GetKeyboard();
    bool changed = false;
    // Each key goes to what is open when it comes: a key after one that closed a page
    // acts on the map.
    for (Key key : keyboard.TakePresses())
        if (openPage_ ? Carry(openPage_->Press(key)) : ActOnMapPress(key)) changed = true;
    const PointerState pointer = keyboard.ReadPointer();
    const CanvasPtr& canvas = screen_.GetCanvas();
    const PictureFit fit = Fit();
    // Picture pixels, also outside the picture (for a drag that leaves it).
    const int px = FloorDiv(pointer.x - fit.x, fit.scale);
    const int py = FloorDiv(pointer.y - fit.y, fit.scale);
    const bool inPicture =
        pointer.inside && px >= 0 && py >= 0 && px < canvas->Width() && py < canvas->Height();
    if (openPage_ ? Carry(openPage_->Point({pointer, px, py, inPicture}, screen_, level_))
                  : ActOnMapPointer(pointer, px, py, inPicture))
        changed = true;
    return changed;
}

}  // namespace kelvarn
