// The whole-level picture: every cell, the flag digits when asked for and every actor at
// scale 1, as `kelvarn render` draws it.
#pragma once

#include <vector>

#include "archive/text.h"
#include "platform/image.h"
#include "platform/index_picture.h"
#include "platform/output_file.h"
#include "platform/pixel_image.h"
#include "platform/png_io.h"
#include "scene/level_loading.h"

namespace kelvarn {

// Whether the level has a picture to draw: a map with cells.
bool HasPicture(const LoadedLevel& level);

// A Width*16 x Height*16 picture cleared to kLevelClearColour, with the level
// drawn as the viewer draws it from scroll position 0, 0 with every cell visible; the
// flag digits (may be absent: none drawn) when showFlags. Null for a level without map
// or cells. Levels may be drawn on several threads at once.
PixelImagePtr DrawWholeLevel(const LoadedLevel& level, const ImagePtr& flagDigits, bool showFlags);
// The same picture as palette indices, a quarter of the memory: null as above, and also
// when its images, the clear colour and the colour of the names of missing sprites come
// to more than 255 colours (the game's images have 16).
IndexPicturePtr DrawWholeLevelIndexed(const LoadedLevel& level, const ImagePtr& flagDigits,
                                      bool showFlags);

// A whole-level picture in whichever form it could be drawn: indexed when it can be,
// else RGBA. Both null for a level without map or cells.
struct LevelPicture {
    IndexPicturePtr indexed;
    PixelImagePtr rgba;
    bool Empty() const { return !indexed && !rgba; }
};
LevelPicture DrawLevelPicture(const LoadedLevel& level, const ImagePtr& flagDigits, bool showFlags);
// The level's picture as an opaque PNG (PngFormat::Opaque): the pixels of
// DrawLevelPicture's picture, drawn one row of cells at a time on a palette-index canvas of
// that height and packed row by row as it is drawn (png_palette_rows.h), so the whole
// picture is never held at a byte a pixel. A level whose images reach beyond their row of
// cells is drawn as one picture, and one the index canvas cannot draw, in RGBA. Empty for a
// level without map or cells, or when the PNG cannot be made.
PngBuffer DrawLevelPng(const LoadedLevel& level, const ImagePtr& flagDigits, bool showFlags);
// A drawn picture as an opaque PNG's bytes, taking the indexed form over; empty when the
// picture is empty or cannot be encoded.
std::vector<uint8_t> EncodeLevelPicturePng(LevelPicture&& picture);
// Writes that PNG as a whole file (OutputFile); false when the file cannot be written or
// the picture is empty.
bool WriteLevelPicturePng(LevelPicture&& picture, const Text& path);
// Writes it as a 24-bit BMP into the output (the caller commits it), or as a whole file;
// false when a write fails or the picture is empty.
bool WriteLevelPictureBmp(const LevelPicture& picture, OutputFile& out);
bool WriteLevelPictureBmp(const LevelPicture& picture, const Text& path);

}  // namespace kelvarn
