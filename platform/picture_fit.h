// The place of the viewer's fixed-size picture in a window of any size: the largest whole
// multiple that fits, centred, with margins around it; and window pixels mapped back.
#pragma once

namespace kelvarn {

// In window pixels: the picture's scale and its top left in the window. The scale is at
// least 1; a window smaller than the picture shows its centre part (offsets negative).
struct PictureFit {
    int scale = 1;
    int x = 0, y = 0;
};

PictureFit FitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

// Window pixel (wx, wy) as a pixel of the picture; false in the margins (px and py are
// then unchanged).
bool WindowToPicture(const PictureFit& fit, int pictureWidth, int pictureHeight, int wx, int wy,
                     int& px, int& py);

}  // namespace kelvarn
