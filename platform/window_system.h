// The window system as the viewer sees it: opening the drawing window gives a canvas,
// and the window's keyboard. The desktop backend is SDL2 + OpenGL; the headless one
// draws into a pixel image and plays a scripted keyboard.
#pragma once

#include <memory>
#include <vector>

#include "archive/text.h"
#include "platform/canvas.h"
#include "platform/keyboard.h"

namespace kelvarn {

struct WindowRequest {
    int width = 640;
    int height = 480;
    int depth = 0;   // 0: windowed
    int hertz = 60;  // refresh rate that WaitForFrame paces to
    int flags = 0;
    Text title;  // the caption
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // Opens the drawing window; null when it cannot be opened.
    virtual CanvasPtr OpenWindow(const WindowRequest& request) = 0;
    // The keyboard and close requests of the window.
    virtual KeyboardPtr GetKeyboard() = 0;
};
using WindowSystemPtr = std::shared_ptr<WindowSystem>;

}  // namespace kelvarn
