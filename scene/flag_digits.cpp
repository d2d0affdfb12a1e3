// The flag digits from their PNG file.
#include "scene/flag_digits.h"

namespace kelvarn {

ImagePtr LoadFlagDigits(const Text& path, uint32_t imageFlags) {
    return LoadImageFile(path, 8, 8, 0, 16, imageFlags);
}

}  // namespace kelvarn
