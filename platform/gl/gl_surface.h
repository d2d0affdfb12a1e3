// What the OpenGL canvas needs of a window: its GL context made current, the drawable
// size, the swap interval, the buffer swap and full screen where the window has it. The
// SDL window and the Win32 (WGL) window provide it.
#pragma once

#include "archive/text.h"

namespace kelvarn {

class GlSurface {
public:
    virtual ~GlSurface() = default;
    // Makes the window's context current on this thread if it is not.
    virtual void MakeCurrent() = 0;
    // Drawable size in pixels.
    virtual void DrawableSize(int& width, int& height) const = 0;
    // Asks for swaps synchronised to the display (1) or not (0); ignored where the
    // driver cannot.
    virtual void SetSwapInterval(int interval) = 0;
    virtual void Swap() = 0;
    // Full screen on or off; false where the window cannot change (nothing changes then).
    virtual bool SetFullscreen(bool on) {
        (void)on;
        return false;
    }
    virtual bool Fullscreen() const { return false; }
    // The window's caption.
    virtual void SetTitle(const Text& title) = 0;
};

}  // namespace kelvarn
