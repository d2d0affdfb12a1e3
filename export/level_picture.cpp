// The whole-level picture: the viewer's level drawing on a screen of a software canvas.
#include "export/level_picture.h"

#include "app/level_drawing.h"
#include "app/screen.h"
#include "platform/software_canvas.h"

namespace kelvarn {

namespace {

constexpr uint8_t kClearRed = 128, kClearGreen = 0, kClearBlue = 128;

}  // namespace

PixelImagePtr DrawWholeLevel(const LoadedLevel& level, const ImagePtr& flagDigits, bool showFlags) {
    if (!level.map || level.map->Width == 0 || level.map->Height == 0) return nullptr;
    const TQuarlMap& map = *level.map;
    // Made in the clear colour: the picture is written once before the tiles.
    auto canvas = std::make_shared<SoftwareCanvas>(
        map.Width * kTileSize, map.Height * kTileSize,
        0xFF000000u | uint32_t(kClearRed) << 16 | uint32_t(kClearGreen) << 8 | kClearBlue);
    canvas->SetClearColor(kClearRed, kClearGreen, kClearBlue);

    LevelView view;
    view.showFlags = showFlags;
    view.flagDigits = flagDigits;
    view.visibleColumns = map.Width;
    view.visibleRows = map.Height;

    // One virtual pixel per picture pixel.
    Screen screen(canvas, nullptr);
    screen.SetVirtualResolution(canvas->Width(), canvas->Height());
    DrawLevelContents(screen, level, view);
    return canvas->PicturePtr();
}

}  // namespace kelvarn
