// The WGL context of the Win32 window.
#include "platform/win32/wgl_surface.h"

#include <cstdio>

#include "platform/gl/gl_api.h"

namespace kelvarn {

namespace {

// OpenGL 2.1 or later, read from the version text ("2.1 Mesa 22.3.6", "4.6.0 ...").
bool AtLeastGl21() {
    // glGetString gives null without a current context, so this is asked only after wglMakeCurrent
    // has succeeded.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    // Both numbers must be read: "4.6.0" gives 4 and 6 and the rest of the text is ignored.
    if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
    return major > 2 || (major == 2 && minor >= 1);
}

}  // namespace

std::unique_ptr<WglSurface> WglSurface::Open(std::unique_ptr<Win32Window> window) {
    HDC dc = window->DeviceContext();
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 24;
    format.cDepthBits = 24;
    format.iLayerType = PFD_MAIN_PLANE;
    const int chosen = ChoosePixelFormat(dc, &format);
    // The pixel format has to be set before wglCreateContext, which builds the context for the
    // format of the device context.
    if (chosen == 0 || !SetPixelFormat(dc, chosen, &format)) return nullptr;
    HGLRC context = wglCreateContext(dc);
    if (!context) return nullptr;
    if (!wglMakeCurrent(dc, context) || !AtLeastGl21()) {
        // The context is released before it is deleted; the window, still owned by the parameter,
        // goes with it on return.
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
        return nullptr;
    }
    return std::unique_ptr<WglSurface>(new WglSurface(std::move(window), context));
}

WglSurface::~WglSurface() {
    // This body runs before window_ is destroyed, so the context goes while its window still
    // exists. Another context that is current stays current.
    if (wglGetCurrentContext() == context_) wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context_);
}

void WglSurface::MakeCurrent() {
    if (wglGetCurrentContext() != context_) wglMakeCurrent(window_->DeviceContext(), context_);
}

void WglSurface::DrawableSize(int& width, int& height) const {
    window_->ClientSize(width, height);
}

void WglSurface::SetSwapInterval(int interval) {
    MakeCurrent();
    using SwapIntervalProc = BOOL(WINAPI*)(int);
    // wglGetProcAddress finds extension functions only while a context is current, hence
    // MakeCurrent first; a null result leaves the interval as it was.
    auto proc = reinterpret_cast<SwapIntervalProc>(
        reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT")));
    if (proc) proc(interval);
}

void WglSurface::Swap() {
    SwapBuffers(window_->DeviceContext());
}

}  // namespace kelvarn
