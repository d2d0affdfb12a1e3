// Opening the drawing window of the desktop window system.
#include "platform/desktop/sdl_window_system.h"

#include "platform/desktop/surface_canvas.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_canvas.h"

namespace kelvarn {

namespace {

// Whether the window's current OpenGL context is drawn by the CPU.
bool SoftwareContext(SdlWindow& window) {
    // Both queries below answer for the current context.
    window.MakeCurrent();
    int accelerated = 1;
    // Only a successful answer of 0 settles it here; a failed query or a 1 leaves the decision to
    // the renderer's name.
    if (SDL_GL_GetAttribute(SDL_GL_ACCELERATED_VISUAL, &accelerated) == 0 && accelerated == 0)
        return true;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer && IsSoftwareRasterizer(renderer);
}

}  // namespace

// Until a window opens, last_ reports the presentation asked for.
SdlWindowSystem::SdlWindowSystem(PresentationChoice choice)
    : keyboard_(std::make_shared<SdlKeyboard>()), choice_(choice), last_(choice.presentation) {}

CanvasPtr SdlWindowSystem::OpenWindow(const WindowRequest& request) {
    if (choice_.presentation == Presentation::OpenGL) {
        std::unique_ptr<SdlWindow> window = SdlWindow::Open(request, Presentation::OpenGL);
        // Without fallBackFromSoftwareGl the context is not examined, and a software one is kept.
        if (window && !(choice_.fallBackFromSoftwareGl && SoftwareContext(*window))) {
            last_ = Presentation::OpenGL;
            return std::make_shared<GlCanvas>(std::move(window), request.hertz);
        }
        // With the fallback allowed, a failed OpenGL window goes on to the software one as a
        // rasterizer does.
        if (!window && !choice_.fallBackFromSoftwareGl) return nullptr;
    }
    // A rejected OpenGL window was destroyed at the end of the block above, so the two are never
    // open together.
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(request, Presentation::Software);
    if (!window) return nullptr;
    last_ = Presentation::Software;
    return std::make_shared<SurfaceCanvas>(std::move(window), request.hertz);
}

}  // namespace kelvarn
