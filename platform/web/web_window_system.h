// The window system of the page: the viewer's window is a software canvas whose picture
// the page's script copies onto the <canvas> after every picture presented.
#pragma once

#include <memory>

#include "platform/software_canvas.h"
#include "platform/web/web_keyboard.h"
#include "platform/window_system.h"

namespace kelvarn {

class WebWindowSystem : public WindowSystem {
public:
    WebWindowSystem() : keyboard_(std::make_shared<WebKeyboard>()) {}

    // A software canvas of the requested size (the page shows 640 x 480); null when the
    // size is 0 or less or above kMaxPixelImageSide. The title is the page's to show.
    CanvasPtr OpenWindow(const WindowRequest& request) override;
    KeyboardPtr GetKeyboard() override { return keyboard_; }

    const std::shared_ptr<WebKeyboard>& Keys() const { return keyboard_; }
    // The canvas of the last window opened; null before one was opened.
    const SoftwareCanvasPtr& Window() const { return canvas_; }
    // Forgets the window (another archive is opened).
    void CloseWindow() { canvas_ = nullptr; }

private:
    std::shared_ptr<WebKeyboard> keyboard_;
    SoftwareCanvasPtr canvas_;
};

}  // namespace kelvarn
