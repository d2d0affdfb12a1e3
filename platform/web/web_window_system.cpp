// The page's window system.
#include "platform/web/web_window_system.h"

namespace kelvarn {

CanvasPtr WebWindowSystem::OpenWindow(const WindowRequest& request) {
    if (request.width <= 0 || request.height <= 0 || request.width > kMaxPixelImageSide ||
        request.height > kMaxPixelImageSide)
        return nullptr;
    // Opening again replaces the canvas that Window() gives; a caller still holding the earlier
    // pointer keeps that canvas alive.
    canvas_ = std::make_shared<SoftwareCanvas>(request.width, request.height);
    return canvas_;
}

}  // namespace kelvarn
