// The whole-level picture: every cell, the flag digits when asked for and every actor at
// scale 1, as `kelvarn render` draws it.
#pragma once

#include "app/level_loading.h"
#include "platform/image.h"
#include "platform/pixel_image.h"

namespace kelvarn {

// A Width*16 x Height*16 picture cleared to red 128, green 0, blue 128, with the level
// drawn as the viewer draws it from scroll position 0, 0 with every cell visible; the
// flag digits (may be absent: none drawn) when showFlags. Null for a level without map
// or cells. Levels may be drawn on several threads at once.
PixelImagePtr DrawWholeLevel(const LoadedLevel& level, const ImagePtr& flagDigits, bool showFlags);

}  // namespace kelvarn
