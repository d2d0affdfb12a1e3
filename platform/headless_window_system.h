// HeadlessWindowSystem: the window system without a display. Its window is a software
// canvas; it records what was asked of it and keeps the presented pictures.
#pragma once

#include <vector>

#include "platform/pixel_image.h"
#include "platform/software_canvas.h"
#include "platform/window_system.h"

namespace kelvarn {

class HeadlessWindowSystem : public WindowSystem {
public:
    // keyboard: what GetKeyboard returns (a scripted keyboard in tests); null gives an
    // empty script, which requests the close at once. keepAllPictures: keep a copy of
    // every presented picture, not only the last one.
    explicit HeadlessWindowSystem(KeyboardPtr keyboard = nullptr, bool keepAllPictures = false);

    // A software canvas of the requested size; null when the size is 0 or less or above
    // kMaxPixelImageSide. Every request is recorded, also refused ones.
    CanvasPtr OpenWindow(const WindowRequest& request) override;
    KeyboardPtr GetKeyboard() override { return keyboard_; }

    const std::vector<WindowRequest>& Requests() const { return requests_; }
    // The canvas of the last window opened; null before one was opened.
    const SoftwareCanvasPtr& Window() const { return canvas_; }
    // Pictures presented on any of its windows: their number, the last one (null before
    // the first) and, when kept, all of them in order.
    int PresentedCount() const { return kept_->count; }
    const PixelImagePtr& LastPicture() const { return kept_->last; }
    const std::vector<PixelImagePtr>& Pictures() const { return kept_->all; }

private:
    // Shared with the canvases' present hooks, which hold it weakly: a canvas that
    // outlives the window system presents into nothing.
    struct Kept {
        bool keepAll = false;
        int count = 0;
        PixelImagePtr last;
        std::vector<PixelImagePtr> all;
        void Keep(const PixelImage& picture);
    };

    KeyboardPtr keyboard_;
    std::shared_ptr<Kept> kept_;
    std::vector<WindowRequest> requests_;
    SoftwareCanvasPtr canvas_;
};

}  // namespace kelvarn
