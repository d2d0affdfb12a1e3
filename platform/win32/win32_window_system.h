// The Windows window system: Win32 windows drawn with OpenGL through WGL, or with the
// software canvas and StretchDIBits where OpenGL 2.1 is not to be had, and the Win32
// keyboard.
#pragma once

#include <memory>

#include "platform/presentation_choice.h"
#include "platform/win32/win32_keyboard.h"
#include "platform/window_system.h"

namespace kelvarn {

class Win32WindowSystem : public WindowSystem {
public:
    explicit Win32WindowSystem(PresentationChoice choice = ProcessPresentation());
    // A new window paced to request.hertz: a GlCanvas for the OpenGL presentation, unless
    // its context turns out to be a software rasterizer (and the choice allows falling
    // back) or offers less than OpenGL 2.1; a Win32SoftwareCanvas (StretchDIBits)
    // otherwise. Null when no window can be opened.
    CanvasPtr OpenWindow(const WindowRequest& request) override;
    // The one keyboard of this window system, fed by every window it opens.
    KeyboardPtr GetKeyboard() override { return keyboard_; }
    // How the window opened last is presented.
    Presentation LastPresentation() const { return last_; }

private:
    std::shared_ptr<Win32Keyboard> keyboard_;
    PresentationChoice choice_;
    Presentation last_;
};

}  // namespace kelvarn
