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
    // window's size then, whatever size the window takes later. WaitForFrame paces to
    // hertz (0 or less: unpaced).
    SurfaceCanvas(std::unique_ptr<SdlWindow> window, int hertz);

    // The window's size in pixels now.
    int WindowWidth() const override { return window_->DrawableWidth(); }
    int WindowHeight() const override { return window_->DrawableHeight(); }
    // SdlWindow::SetFullscreen and Fullscreen.
    bool SetFullscreen(bool on) override { return window_->SetFullscreen(on); }
    bool Fullscreen() const override { return window_->Fullscreen(); }
    // SdlWindow::SetTitle.
    void SetTitle(const Text& title) override { window_->SetTitle(title); }

    // SoftwareCanvas::Present, then copies the picture to the window at once: where the
    // window's surface has another size (resized, full screen), at the largest whole
    // multiple that fits, centred on black margins (FitPicture), as GlCanvas shows it. A
    // surface that cannot be had shows nothing; drawing goes on.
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
