// The software canvas shown in a Win32 window with StretchDIBits, where OpenGL 2.1 is not
// to be had: the same pictures as the OpenGL canvas, drawn by the CPU.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/present_pacer.h"
#include "platform/software_canvas.h"
#include "platform/win32/win32_window.h"

namespace kelvarn {

class Win32SoftwareCanvas : public SoftwareCanvas {
public:
    // A canvas of the window's client size; WaitForFrame paces to hertz (0 or less:
    // unpaced). Owns the window.
    Win32SoftwareCanvas(std::unique_ptr<Win32Window> window, int hertz);
    ~Win32SoftwareCanvas() override;
    // Copies the picture into the window at once (and keeps it for repaints).
    void Present() override;
    // Sleeps until the next tick of the refresh rate, with the same software timer as the
    // OpenGL canvas.
    void WaitForFrame() override;
    // The window's caption.
    void SetTitle(const Text& title) override { window_->SetTitle(title); }

private:
    void Blit(HDC dc) const;

    std::unique_ptr<Win32Window> window_;
    PresentPacer pacer_;
    std::vector<uint8_t> bgrx_;  // the last picture presented, as the DIB wants it
};

}  // namespace kelvarn
