// SurfaceCanvas: the software canvas presented in an SDL window through its window
// surface, for machines whose OpenGL would be a software rasterizer anyway: the same
// pictures as GlCanvas, without loading an OpenGL driver.
#pragma once

#include <memory>

#include "platform/desktop/sdl_window.h"
#include "platform/present_pacer.h"
#include "platform/software_canvas.h"

namespace kelvarn {

class SurfaceCanvas : public SoftwareCanvas {
public:
    // Takes over the window (opened with Presentation::Software); draws a picture of the
    // window's size. WaitForFrame paces to hertz (0 or less: unpaced).
    SurfaceCanvas(std::unique_ptr<SdlWindow> window, int hertz);

    // SoftwareCanvas::Present, then copies the picture to the window at once (scaled when
    // the window's surface has another size, e.g. full screen). A surface that cannot be
    // had shows nothing; drawing goes on.
    void Present() override;
    // When paced: sleeps until the next tick of the refresh rate (PresentPacer).
    void WaitForFrame() override { pacer_.Wait(); }

    void SetPacing(bool on) { pacer_.SetOn(on); }
    SDL_Window* Window() const { return window_->Handle(); }

private:
    std::unique_ptr<SdlWindow> window_;
    PresentPacer pacer_;
};

}  // namespace kelvarn
