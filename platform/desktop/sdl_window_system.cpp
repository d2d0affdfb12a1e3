// Opening the drawing window of the desktop window system.
#include "platform/desktop/sdl_window_system.h"

namespace kelvarn {

SdlWindowSystem::SdlWindowSystem() : keyboard_(std::make_shared<SdlKeyboard>()) {}

CanvasPtr SdlWindowSystem::OpenWindow(const WindowRequest& request) {
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(request);
    if (!window) return nullptr;
    return std::make_shared<GlCanvas>(std::move(window), request.hertz);
}

}  // namespace kelvarn
