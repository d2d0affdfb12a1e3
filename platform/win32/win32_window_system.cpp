// Opening the drawing window of the Windows window system.
#include "platform/win32/win32_window_system.h"

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_canvas.h"
#include "platform/win32/wgl_surface.h"
#include "platform/win32/win32_software_canvas.h"

namespace kelvarn {

namespace {

// Whether the current OpenGL context is drawn by the CPU.
bool SoftwareContext() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer && IsSoftwareRasterizer(renderer);
}

}  // namespace

Win32WindowSystem::Win32WindowSystem(PresentationChoice choice)
    : keyboard_(std::make_shared<Win32Keyboard>()), choice_(choice), last_(choice.presentation) {}

CanvasPtr Win32WindowSystem::OpenWindow(const WindowRequest& request) {
    if (choice_.presentation == Presentation::OpenGL) {
        std::unique_ptr<Win32Window> window = Win32Window::Open(request, keyboard_);
        if (!window) return nullptr;
        std::unique_ptr<WglSurface> surface = WglSurface::Open(std::move(window));
        if (surface && !(choice_.fallBackFromSoftwareGl && SoftwareContext())) {
            surface->Show();
            last_ = Presentation::OpenGL;
            return std::make_shared<GlCanvas>(std::move(surface), request.hertz);
        }
    }
    // A window that has had a pixel format set keeps it: the software canvas gets a new
    // one (the OpenGL one, if any, is closed first, never having been shown).
    std::unique_ptr<Win32Window> window = Win32Window::Open(request, keyboard_);
    if (!window) return nullptr;
    window->Show();
    last_ = Presentation::Software;
    return std::make_shared<Win32SoftwareCanvas>(std::move(window), request.hertz);
}

}  // namespace kelvarn
