// The whole-multiple fit of the picture in the window.
#include "platform/picture_fit.h"

#include <algorithm>

namespace kelvarn {

PictureFit FitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    PictureFit fit;
    if (pictureWidth <= 0 || pictureHeight <= 0) return fit;
    fit.scale = std::max(1, std::min(windowWidth / pictureWidth, windowHeight / pictureHeight));
    // Halves rounded down, so an odd margin leaves its extra pixel on the right or bottom.
    fit.x = (windowWidth - pictureWidth * fit.scale) / 2;
    fit.y = (windowHeight - pictureHeight * fit.scale) / 2;
    return fit;
}

bool WindowToPicture(const PictureFit& fit, int pictureWidth, int pictureHeight, int wx, int wy,
                     int& px, int& py) {
    const int dx = wx - fit.x, dy = wy - fit.y;
    if (dx < 0 || dy < 0 || dx >= pictureWidth * fit.scale || dy >= pictureHeight * fit.scale)
        return false;
    px = dx / fit.scale;
    py = dy / fit.scale;
    return true;
}

}  // namespace kelvarn
