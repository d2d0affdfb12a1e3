// The whole-level picture: the viewer's level drawing on a screen of a software canvas,
// the palette-index one where the picture allows it.
#include "scene/level_picture.h"

#include <string>
#include <utility>

#include "platform/bmp_io.h"
#include "platform/index_canvas.h"
#include "platform/output_file.h"
#include "platform/png_io.h"
#include "platform/png_palette_rows.h"
#include "platform/software_canvas.h"
#include "scene/level_drawing.h"

namespace kelvarn {

namespace {

constexpr int kClearRed = (kLevelClearColour >> 16) & 255,
              kClearGreen = (kLevelClearColour >> 8) & 255, kClearBlue = kLevelClearColour & 255;
constexpr uint32_t kClearArgb = 0xFF000000u | kLevelClearColour;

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

bool HasPicture(const LoadedLevel& level) {
    return level.map && level.map->Width != 0 && level.map->Height != 0;
}

PixelImagePtr DrawWholeLevel(const LoadedLevel& level, const ImagePtr& flagDigits, bool showFlags) {
    if (!HasPicture(level)) return nullptr;
    return DrawOn<SoftwareCanvas>(level, flagDigits, showFlags)->PicturePtr();
}

IndexPicturePtr DrawWholeLevelIndexed(const LoadedLevel& level, const ImagePtr& flagDigits,
                                      bool showFlags) {
    if (!HasPicture(level)) return nullptr;
    const auto canvas = DrawOn<IndexCanvas>(level, flagDigits, showFlags);
    if (canvas->Failed() || canvas->Width() == 0) return nullptr;
    return canvas->PicturePtr();
}

namespace {

// Whether the image, when present, draws nothing below the row of cells it is drawn in at
// the top of: frames at most height high, placed without a vertical handle.
bool StaysInRow(const ImagePtr& image, int height) {
    return !image || (image->HandleY() == 0 && image->CellHeight() <= height);
}

// The level drawn one row of cells at a time into rows: each row's cells, its flag values
// and every actor clipped to it, which is every drawing that touches its pixels in the
// order that the whole picture draws them. False when the index canvas cannot draw a row
// or the rows refuse it.
bool DrawRowsOfCells(const LoadedLevel& level, const ImagePtr& flagDigits, bool showFlags,
                     PalettePngRows& rows) {
    const TQuarlMap& map = *level.map;
    const int width = map.Width * kTileSize;
    auto canvas = std::make_shared<IndexCanvas>(width, kTileSize, kClearArgb);
    canvas->SetClearColor(kClearRed, kClearGreen, kClearBlue);
    VirtualCanvas screen(canvas);
    screen.SetVirtualResolution(width, kTileSize);
    LevelView view;
    view.showFlags = showFlags;
    view.flagDigits = flagDigits;
    view.visibleColumns = map.Width;
    view.visibleRows = 0;  // the row at the scroll position alone
    for (int row = 0; row < map.Height; ++row) {
        if (row > 0) canvas->Clear();
        view.scrollY = row;
        DrawLevelContents(screen, level, view);
        const IndexPicture& band = canvas->Picture();
        if (canvas->Failed() ||
            !rows.AddRows(band.indices.data(), static_cast<size_t>(width), kTileSize, band.palette))
            return false;
    }
    return true;
}

}  // namespace

PngBuffer DrawLevelPng(const LoadedLevel& level, const ImagePtr& flagDigits, bool showFlags) {
    if (!HasPicture(level)) return {};
    // Flag values are 2 x 2 digits in a cell.
    const bool inRows = StaysInRow(level.bgTiles, kTileSize) &&
                        StaysInRow(level.fgTiles, kTileSize) &&
                        StaysInRow(level.bonusTiles, kTileSize) &&
                        (!showFlags || StaysInRow(flagDigits, kTileSize / 2));
    std::vector<uint8_t> png;
    if (inRows) {
        const TQuarlMap& map = *level.map;
        PalettePngRows rows(map.Width * kTileSize, map.Height * kTileSize);
        if (DrawRowsOfCells(level, flagDigits, showFlags, rows)) return rows.Finish();
        // What a row's canvas cannot draw, the whole picture's cannot either.
        const PixelImagePtr rgba = DrawWholeLevel(level, flagDigits, showFlags);
        if (rgba) png = EncodePng(*rgba, PngFormat::Opaque);
    } else {
        png = EncodeLevelPicturePng(DrawLevelPicture(level, flagDigits, showFlags));
    }
    return PngBuffer(png.begin(), png.end());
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
