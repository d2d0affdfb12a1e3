// The viewer's inspection input: the keys I, L, T, F11 and F12, the level list's and the
// tile browser's keys, and the pointer (drag, wheel, click, the cell under it).
#include <algorithm>

#include "app/viewer.h"
#include "platform/key_codes.h"
#include "platform/message_box.h"
#include "platform/picture_fit.h"

namespace kelvarn {

namespace {

// Turns key presses and pointer readings into changes of the inspection state, the scroll, the
// zoom and the current level, and reports whether the picture needs drawing again.
// ReadInspectionInput hands the presses to ActOnPress first and the pointer to ActOnPointer
// afterwards, so a page opened by a key already decides how the pointer of the same call is taken.
// Both branch on inspection_.page. Window positions become picture pixels through Fit, and from
// there CellAtPicture, ListEntryAtPicture or TileAtPicture finds what lies under them.
constexpr Key kKeyI = KeyAfter(Key::A, 'I' - 'A');
constexpr Key kKeyL = KeyAfter(Key::A, 'L' - 'A');
constexpr Key kKeyT = KeyAfter(Key::A, 'T' - 'A');
constexpr Key kKeyF11 = KeyAfter(Key::F1, 10);
constexpr Key kKeyF12 = KeyAfter(Key::F1, 11);
// Must match the three-element arrays that the tile browser's drawing and hit test index with
// tileSet.
constexpr int kTileSets = 3;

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
    // The map sizes, read quietly: a damaged level shows its warnings when it is opened.
    SilentMessageBox quiet;
    listLines_.clear();
    // A null entry or a map that fails to load still adds a line, because listLines_ is read with
    // the same index as levelList_. The maps are loaded again at each opening, just for their
    // sizes.
    for (const DatFileEntryPtr& entry : levelList_) {
        const Text name = entry ? entry->FFileName : Text();
        const QuarlMapPtr map =
            entry ? LoadLevelMap(StreamSource(archivePath_), name, quiet) : nullptr;
        listLines_.push_back(map ? name + u"  " + T(std::to_string(map->Width)) + u" x " +
                                       T(std::to_string(map->Height))
                                 : name + u"  (cannot be loaded)");
    }
    inspection_.listSelection = currentLevel_;
    inspection_.page = InspectionPage::LevelList;
}

// The flush keeps the key that closed the list from acting on the map as well: Esc closes the list
// here, but on the map it ends the viewer.
void Viewer::CloseLevelList() {
    inspection_.page = InspectionPage::Map;
    screen_.FlushKeysAndRepeats();
}

// The index is stored first because SwitchLevel takes a method without arguments. Going through
// SwitchLevel, and not straight to the load, also brings the damage messages and the new map's
// scroll limits.
void Viewer::SwitchToLevel(int32_t index) {
    currentLevel_ = index;
    SwitchLevel(&Viewer::LoadCurrentLevel);
}

void Viewer::OpenTileBrowser(int32_t set) {
    inspection_.tileSet = std::clamp(set, 0, kTileSets - 1);
    // A frame number belongs to one set, so one left from an earlier visit would name the wrong
    // tile in the footer.
    inspection_.hoverTile.reset();
    inspection_.page = InspectionPage::TileBrowser;
}

void Viewer::CloseTileBrowser() {
    inspection_.page = InspectionPage::Map;
    screen_.FlushKeysAndRepeats();
}

// True means that the open page took the key, even if nothing moved, as with Up on the first
// entry; the caller then draws again. The same key can mean different things by page: L opens the
// list from the map and closes it from the list.
bool Viewer::ActOnPress(Key key) {
    InspectionState& s = inspection_;
    switch (s.page) {
        case InspectionPage::Map:
            switch (KeyCode(key)) {
                case KeyCode(kKeyI):
                    SetShowInfo(!s.showInfo);
                    return true;
                case KeyCode(kKeyL):
                    OpenLevelList();
                    return true;
                case KeyCode(kKeyT):
                    OpenTileBrowser(0);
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
        case InspectionPage::LevelList: {
            const auto count = static_cast<int32_t>(levelList_.size());
            switch (KeyCode(key)) {
                case KeyCode(Key::Up):
                    s.listSelection = std::max(s.listSelection - 1, 0);
                    return true;
                case KeyCode(Key::Down):
                    s.listSelection = std::min(s.listSelection + 1, count - 1);
                    return true;
                case KeyCode(Key::Return): {
                    const int32_t index = s.listSelection;
                    // The page is back on the map before the load starts, so a level that fails to
                    // load leaves the viewer on its notice picture and not in the list.
                    CloseLevelList();
                    SwitchToLevel(index);
                    return true;
                }
                case KeyCode(Key::Escape):
                case KeyCode(kKeyL):
                    CloseLevelList();
                    return true;
                default:
                    return false;
            }
        }
        case InspectionPage::TileBrowser:
            switch (KeyCode(key)) {
                case KeyCode(Key::PageUp):
                    // Adding kTileSets - 1 steps back without a negative remainder: from set 0, (0
                    // + 2) % 3 gives 2, the last set.
                    s.tileSet = (s.tileSet + kTileSets - 1) % kTileSets;
                    s.hoverTile.reset();
                    return true;
                case KeyCode(Key::PageDown):
                    s.tileSet = (s.tileSet + 1) % kTileSets;
                    s.hoverTile.reset();
                    return true;
                case KeyCode(Key::Escape):
                case KeyCode(kKeyT):
                    CloseTileBrowser();
                    return true;
                default:
                    return false;
            }
    }
    return false;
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
    // A press on the border around the picture starts no drag, though a drag once begun may leave
    // the picture.
    if (!drag_.active && pointer.leftPresses > 0 && PictureAt(pointer.pressX, pointer.pressY)) {
        // From where the press happened: a quick drag may come within one read.
        const PictureFit fit = Fit();
        // The pressed pixel and the scroll at that moment are kept, and later positions are
        // measured from them, so rounding to whole tiles does not add up over many reads.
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
    // Picture pixels for one tile of scrolling. With 16-pixel tiles at zoom 2 this is 32: a
    // pointer 70 pixels to the right of the press gives 70 / 32 = 2, and ScrollX becomes the
    // starting value less 2, so the map follows the pointer.
    const int step = kTileSize * view_.ZoomFactor;
    const int32_t oldX = view_.ScrollX, oldY = view_.ScrollY;
    // Truncated towards zero: a tile's worth of movement either way scrolls one tile.
    view_.ScrollX = drag_.scrollX - (px - drag_.x) / step;
    view_.ScrollY = drag_.scrollY - (py - drag_.y) / step;
    // Limiting comes before the comparison, so pulling against the map's edge counts as no
    // movement and the release can still be a click.
    LimitScroll();
    if (view_.ScrollX != oldX || view_.ScrollY != oldY) {
        // Stays set for the rest of the drag: bringing the pointer back to where it started does
        // not make a click of it.
        drag_.moved = true;
        changed = true;
    }
    // A press and release within one read start and end the drag in the same call, so a quick
    // click is not lost.
    if (!pointer.leftDown) {
        drag_.active = false;
        // The held cell is the one under the press, not under the release, since the pointer may
        // have drifted by less than a tile. A click beside the map holds nothing.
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

bool Viewer::ActOnPointer(const PointerState& pointer) {
    const CanvasPtr& canvas = screen_.GetCanvas();
    const PictureFit fit = Fit();
    // Picture pixels, also outside the picture (for a drag that leaves it).
    const int px = FloorDiv(pointer.x - fit.x, fit.scale);
    const int py = FloorDiv(pointer.y - fit.y, fit.scale);
    const bool inPicture =
        pointer.inside && px >= 0 && py >= 0 && px < canvas->Width() && py < canvas->Height();
    InspectionState& s = inspection_;
    bool changed = false;
    switch (s.page) {
        case InspectionPage::Map: {
            // The drag first, at the zoom it was made in; a drag still held goes on from
            // here at the wheel's new zoom.
            if (DragMap(pointer, px, py)) changed = true;
            if (pointer.wheel != 0) {
                // With the zoom already at 1 or 4, further turning in that direction leaves z as
                // it was and causes no redraw.
                const int z = std::clamp(view_.ZoomFactor + pointer.wheel, 1, 4);
                if (z != view_.ZoomFactor) {
                    SetZoom(static_cast<uint8_t>(z));
                    // SetZoom sets new limits but leaves the scroll alone. Zooming out shows more
                    // columns and lowers MaxScrollX, so the scroll has to be brought back before
                    // the drag below starts from it.
                    LimitScroll();
                    if (drag_.active)
                        drag_ = Drag{true, px, py, view_.ScrollX, view_.ScrollY, drag_.moved};
                    changed = true;
                }
            }
            // Taken after the drag and the wheel, because either can put another cell under a
            // pointer that stands still.
            const std::optional<CellPosition> hover =
                inPicture ? CellAtPicture(px, py) : std::nullopt;
            if (hover != s.hover) {
                s.hover = hover;
                // The new hover cell shows in the picture just while the information is on and no
                // cell is held; otherwise it is remembered without a redraw.
                if (s.showInfo && !s.held) changed = true;
            }
            break;
        }
        case InspectionPage::LevelList: {
            const auto count = static_cast<int32_t>(levelList_.size());
            if (pointer.wheel != 0) {
                s.listSelection = std::clamp(s.listSelection - pointer.wheel, 0, count - 1);
                changed = true;
            }
            if (pointer.leftPresses > 0 && inPicture) {
                // A press in the picture but beside the entries leaves the list open.
                if (const std::optional<int32_t> entry = ListEntryAtPicture(px, py)) {
                    CloseLevelList();
                    SwitchToLevel(*entry);
                    changed = true;
                }
            }
            break;
        }
        case InspectionPage::TileBrowser: {
            // Leaving the picture or the grid gives no tile, which differs from the last one and
            // so clears the footer's frame number.
            const std::optional<int32_t> tile = inPicture ? TileAtPicture(px, py) : std::nullopt;
            if (tile != s.hoverTile) {
                s.hoverTile = tile;
                changed = true;
            }
            break;
        }
    }
    return changed;
}

bool Viewer::ReadInspectionInput() {
    Keyboard& keyboard = *screen_.GetKeyboard();
    bool changed = false;
    // Presses act in their order, and one may change the page for the next: L followed by Down
    // opens the list and then moves its selection.
    for (Key key : keyboard.TakePresses())
        if (ActOnPress(key)) changed = true;
    if (ActOnPointer(keyboard.ReadPointer())) changed = true;
    return changed;
}

}  // namespace kelvarn
