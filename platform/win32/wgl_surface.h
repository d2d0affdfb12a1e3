// The OpenGL surface of a Win32 window: a WGL context on the window's own device
// context, for the shared OpenGL canvas.
#pragma once

#include <memory>

#include "platform/gl/gl_surface.h"
#include "platform/win32/win32_window.h"

namespace kelvarn {

class WglSurface : public GlSurface {
public:
    // Sets a double-buffered RGBA pixel format with a 24-bit depth buffer where the
    // driver has one, and makes a context current. Null when the window cannot take a
    // pixel format or the context offers less than OpenGL 2.1 (Windows' own software
    // OpenGL 1.1, say); the window is closed then.
    static std::unique_ptr<WglSurface> Open(std::unique_ptr<Win32Window> window);
    ~WglSurface() override;
    WglSurface(const WglSurface&) = delete;
    WglSurface& operator=(const WglSurface&) = delete;

    // Shows the window (see Win32Window::Show).
    void Show() { window_->Show(); }
    void MakeCurrent() override;
    void DrawableSize(int& width, int& height) const override;
    // Through WGL_EXT_swap_control where the driver has it.
    void SetSwapInterval(int interval) override;
    void Swap() override;
    void SetTitle(const Text& title) override { window_->SetTitle(title); }

private:
    WglSurface(std::unique_ptr<Win32Window> window, HGLRC context)
        : window_(std::move(window)), context_(context) {}
    std::unique_ptr<Win32Window> window_;
    HGLRC context_;
};

}  // namespace kelvarn
