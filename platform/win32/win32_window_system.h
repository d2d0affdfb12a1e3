// The Windows window system: Win32 windows drawn with OpenGL through WGL, or with the
// software canvas and StretchDIBits where OpenGL 2.1 is not to be had, and the Win32
// keyboard.
#pragma once

#include <memory>

#include "platform/win32/win32_keyboard.h"
#include "platform/window_system.h"

namespace kelvarn {

class Win32WindowSystem : public WindowSystem {
public:
    // softwareOnly: always the software canvas (KELVARN_CANVAS=software in the
    // environment asks for it in the viewer).
    explicit Win32WindowSystem(bool softwareOnly = false);
    // A GlCanvas on a new window, or a Win32SoftwareCanvas, paced to request.hertz; null
    // when no window can be opened.
    CanvasPtr OpenWindow(const WindowRequest& request) override;
    // The one keyboard of this window system, fed by every window it opens.
    KeyboardPtr GetKeyboard() override { return keyboard_; }

private:
    std::shared_ptr<Win32Keyboard> keyboard_;
    bool softwareOnly_;
};

}  // namespace kelvarn
