// Presenting the software canvas's picture on an SDL window surface.
#include "platform/desktop/surface_canvas.h"

#include "platform/picture_fit.h"

namespace kelvarn {

SurfaceCanvas::SurfaceCanvas(std::unique_ptr<SdlWindow> window, int hertz)
    : SoftwareCanvas(window->DrawableWidth(), window->DrawableHeight()),
      window_(std::move(window)),
      pacer_(hertz) {}

void SurfaceCanvas::Present() {
    SoftwareCanvas::Present();
    SDL_Surface* target = SDL_GetWindowSurface(window_->Handle());
    const PixelImage& picture = Picture();
    if (!target || picture.Width() == 0) return;
    // The picture's bytes R, G, B, A in memory, without a copy; SDL converts them to the
    // surface's format.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(picture.Data()), picture.Width(), picture.Height(), 32,
        4 * picture.Width(), SDL_PIXELFORMAT_RGBA32);
    if (!source) return;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    const PictureFit fit = FitPicture(target->w, target->h, picture.Width(), picture.Height());
    SDL_Rect place{fit.x, fit.y, picture.Width() * fit.scale, picture.Height() * fit.scale};
    if (place.x > 0 || place.y > 0 || place.x + place.w < target->w ||
        place.y + place.h < target->h)
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    // Whole multiples: SDL's nearest-pixel stretch repeats every pixel fit.scale times.
    if (fit.scale == 1)
        SDL_BlitSurface(source, nullptr, target, &place);
    else
        SDL_BlitScaled(source, nullptr, target, &place);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(window_->Handle());
}

}  // namespace kelvarn
