// Opening the drawing window of the Windows window system.
#include "platform/win32/win32_window_system.h"

#include "platform/gl/gl_canvas.h"
#include "platform/win32/wgl_surface.h"
#include "platform/win32/win32_software_canvas.h"

namespace kelvarn {

Win32WindowSystem::Win32WindowSystem(bool softwareOnly)
    : keyboard_(std::make_shared<Win32Keyboard>()), softwareOnly_(softwareOnly) {}

CanvasPtr Win32WindowSystem::OpenWindow(const WindowRequest& request) {
    if (!softwareOnly_) {
        std::unique_ptr<Win32Window> window = Win32Window::Open(request, keyboard_);
        if (!window) return nullptr;
        if (std::unique_ptr<WglSurface> surface = WglSurface::Open(std::move(window)))
            return std::make_shared<GlCanvas>(std::move(surface), request.hertz);
    }
    // A window that has had a pixel format set keeps it: the software canvas gets a new one.
    std::unique_ptr<Win32Window> window = Win32Window::Open(request, keyboard_);
    if (!window) return nullptr;
    return std::make_shared<Win32SoftwareCanvas>(std::move(window), request.hertz);
}

}  // namespace kelvarn
