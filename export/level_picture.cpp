// The whole-level picture through the viewer's level drawing on a software canvas.
#include "export/level_picture.h"

#include <mutex>

#include "app/level_drawing.h"
#include "app/screen_helpers.h"
#include "platform/software_canvas.h"

namespace kelvarn {

namespace {

constexpr uint8_t kClearRed = 128, kClearGreen = 0, kClearBlue = 128;

// The screen helpers draw on one screen canvas in one virtual resolution for the whole
// process; pictures are drawn one at a time under this lock.
std::mutex& ScreenLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

PixelImagePtr DrawWholeLevel(const LoadedLevel& level, const ImagePtr& flagDigits, bool showFlags) {
    if (!level.map || level.map->Width == 0 || level.map->Height == 0) return nullptr;
    const TQuarlMap& map = *level.map;
    auto canvas = std::make_shared<SoftwareCanvas>(map.Width * kTileSize, map.Height * kTileSize);
    canvas->SetClearColor(kClearRed, kClearGreen, kClearBlue);
    canvas->Clear();

    LevelView view;
    view.map = level.map;
    view.bgTiles = level.bgTiles;
    view.fgTiles = level.fgTiles;
    view.bonusTiles = level.bonusTiles;
    view.showFlags = showFlags;
    view.flagDigits = flagDigits;
    view.visibleColumns = map.Width;
    view.visibleRows = map.Height;

    // One virtual pixel per picture pixel; the screen canvas is given back afterwards.
    std::lock_guard<std::mutex> hold(ScreenLock());
    const CanvasPtr previous = ScreenCanvas();
    SetScreenCanvas(canvas);
    SetVirtualResolution(canvas->Width(), canvas->Height());
    DrawLevelContents(view);
    SetScreenCanvas(previous);
    return canvas->PicturePtr();
}

}  // namespace kelvarn
