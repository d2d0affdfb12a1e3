// The desktop window system: SDL2 windows drawn with OpenGL, and the SDL keyboard.
#pragma once

#include <memory>

#include "platform/gl/gl_canvas.h"
#include "platform/desktop/sdl_keyboard.h"
#include "platform/window_system.h"

namespace kelvarn {

class SdlWindowSystem : public WindowSystem {
public:
    SdlWindowSystem();
    // A GlCanvas on a new window (see SdlWindow::Open), paced to request.hertz;
    // request.flags are not used. Null when the window cannot be opened.
    CanvasPtr OpenWindow(const WindowRequest& request) override;
    // The one keyboard of this window system; it reads the events of every window it
    // opened, also of windows opened after the call.
    KeyboardPtr GetKeyboard() override { return keyboard_; }

private:
    std::shared_ptr<SdlKeyboard> keyboard_;
};

}  // namespace kelvarn
