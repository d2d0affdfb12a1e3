// The desktop window system: SDL2 windows drawn with OpenGL or presented through the
// software canvas, and the SDL keyboard.
#pragma once

#include <memory>

#include "platform/desktop/sdl_keyboard.h"
#include "platform/presentation_choice.h"
#include "platform/window_system.h"

namespace kelvarn {

class SdlWindowSystem : public WindowSystem {
public:
    explicit SdlWindowSystem(PresentationChoice choice = ProcessPresentation());
    // A new window (see SdlWindow::Open) paced to request.hertz: a GlCanvas for the OpenGL
    // presentation, unless its context turns out to be a software rasterizer (and the
    // choice allows falling back) or cannot be made; a SurfaceCanvas otherwise.
    // request.flags are not used. Null when no window can be opened.
    CanvasPtr OpenWindow(const WindowRequest& request) override;
    // The one keyboard of this window system; it reads the events of every window it
    // opened, also of windows opened after the call.
    KeyboardPtr GetKeyboard() override { return keyboard_; }
    // How the window opened last is presented.
    Presentation LastPresentation() const { return last_; }

private:
    std::shared_ptr<SdlKeyboard> keyboard_;
    PresentationChoice choice_;
    Presentation last_;
};

}  // namespace kelvarn
