// Presenting the software canvas's picture on an SDL window surface.
#include "platform/desktop/surface_canvas.h"

namespace kelvarn {

namespace {

int WindowWidth(const SdlWindow& window) {
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    return w;
}

int WindowHeight(const SdlWindow& window) {
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    return h;
}

}  // namespace

SurfaceCanvas::SurfaceCanvas(std::unique_ptr<SdlWindow> window, int hertz)
    : SoftwareCanvas(WindowWidth(*window), WindowHeight(*window)),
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
    if (target->w == picture.Width() && target->h == picture.Height())
        SDL_BlitSurface(source, nullptr, target, nullptr);
    else
        SDL_BlitScaled(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(window_->Handle());
}

}  // namespace kelvarn
