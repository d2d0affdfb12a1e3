// The whole-level picture: the viewer's level drawing on a screen of a software canvas,
// the palette-index one where the picture allows it.
#include "scene/level_picture.h"

#include <string>
#include <utility>

#include "platform/bmp_io.h"
#include "platform/index_canvas.h"
#include "platform/output_file.h"
#include "platform/png_io.h"
#include "platform/software_canvas.h"
#include "scene/level_drawing.h"

namespace kelvarn {

namespace {

constexpr int kClearRed = (kLevelClearColour >> 16) & 255,
              kClearGreen = (kLevelClearColour >> 8) & 255, kClearBlue = kLevelClearColour & 255;
constexpr uint32_t kClearArgb = 0xFF000000u | kLevelClearColour;

bool HasCells(const LoadedLevel& level) {
    return level.map && level.map->Width != 0 && level.map->Height != 0;
}

// The level drawn on a canvas of its whole size, made in the clear colour (the picture is
// written once before the tiles).
template <class CanvasType>
std::shared_ptr<CanvasType> DrawOn(const LoadedLevel& level, const ImagePtr& flagDigits,
                                   bool showFlags) {
    const TQuarlMap& map = *level.map;
    auto canvas =
        std::make_shared<CanvasType>(map.Width * kTileSize, map.Height * kTileSize, kClearArgb);
    canvas->SetClearColor(kClearRed, kClearGreen, kClearBlue);

    LevelView view;
    view.showFlags = showFlags;
    view.flagDigits = flagDigits;
    view.visibleColumns = map.Width;
    view.visibleRows = map.Height;

    // One virtual pixel per picture pixel.
    VirtualCanvas screen(canvas);
    screen.SetVirtualResolution(canvas->Width(), canvas->Height());
    DrawLevelContents(screen, level, view);
    return canvas;
}

}  // namespace

PixelImagePtr DrawWholeLevel(const LoadedLevel& level, const ImagePtr& flagDigits, bool showFlags) {
    if (!HasCells(level)) return nullptr;
    return DrawOn<SoftwareCanvas>(level, flagDigits, showFlags)->PicturePtr();
}

IndexPicturePtr DrawWholeLevelIndexed(const LoadedLevel& level, const ImagePtr& flagDigits,
                                      bool showFlags) {
    if (!HasCells(level)) return nullptr;
    const auto canvas = DrawOn<IndexCanvas>(level, flagDigits, showFlags);
    if (canvas->Failed() || canvas->Width() == 0) return nullptr;
    return canvas->PicturePtr();
}

LevelPicture DrawLevelPicture(const LoadedLevel& level, const ImagePtr& flagDigits,
                              bool showFlags) {
    LevelPicture picture;
    picture.indexed = DrawWholeLevelIndexed(level, flagDigits, showFlags);
    if (!picture.indexed) picture.rgba = DrawWholeLevel(level, flagDigits, showFlags);
    return picture;
}

std::vector<uint8_t> EncodeLevelPicturePng(LevelPicture&& picture) {
    if (picture.indexed) {
        IndexPicturePtr indexed = std::move(picture.indexed);
        return EncodeIndexPng(std::move(*indexed));
    }
    return picture.rgba ? EncodePng(*picture.rgba, PngFormat::Opaque) : std::vector<uint8_t>();
}

bool WriteLevelPicturePng(LevelPicture&& picture, const Text& path) {
    const std::vector<uint8_t> png = EncodeLevelPicturePng(std::move(picture));
    std::string error;
    return !png.empty() &&
           OutputFile::WriteWhole(BytesFromText(path), png.data(), png.size(), error);
}

bool WriteLevelPictureBmp(const LevelPicture& picture, OutputFile& out) {
    if (picture.indexed) return WriteBmp(*picture.indexed, out);
    return picture.rgba && WriteBmp(*picture.rgba, out);
}

bool WriteLevelPictureBmp(const LevelPicture& picture, const Text& path) {
    if (picture.indexed) return WriteBmp(*picture.indexed, path);
    return picture.rgba && WriteBmp(*picture.rgba, path);
}

}  // namespace kelvarn
