// Presenting the software canvas's picture in the window.
#include "platform/win32/win32_software_canvas.h"

namespace kelvarn {

namespace {

// Copies the software canvas's picture into a window. Present converts it to a 32-bit buffer,
// which Blit hands to StretchDIBits at once and again whenever the window calls its painter. Both
// paths share that buffer, so a repaint shows the picture last presented.
SIZE ClientOf(const Win32Window& window) {
    int width = 0, height = 0;
    window.ClientSize(width, height);
    return SIZE{width, height};
}

}  // namespace

// The base class is initialised first, so both ClientOf calls read the window before it is moved
// into window_.
Win32SoftwareCanvas::Win32SoftwareCanvas(std::unique_ptr<Win32Window> window, int hertz)
    : SoftwareCanvas(ClientOf(*window).cx, ClientOf(*window).cy),
      window_(std::move(window)),
      pacer_(hertz) {
    window_->SetPainter([this](HDC dc) { Blit(dc); });
}

Win32SoftwareCanvas::~Win32SoftwareCanvas() {
    // The painter captures this, and bgrx_ is destroyed before window_, so it must be unhooked
    // first.
    window_->SetPainter(nullptr);
}

void Win32SoftwareCanvas::Present() {
    SoftwareCanvas::Present();
    const PixelImage& picture = Picture();
    bgrx_.resize(static_cast<size_t>(picture.Width()) * picture.Height() * 4);
    const uint8_t* from = picture.Data();
    for (size_t i = 0; i < bgrx_.size(); i += 4) {
        // Red and blue trade places: source bytes 10, 20, 30 become 30, 20, 10, 0.
        bgrx_[i] = from[i + 2];
        bgrx_[i + 1] = from[i + 1];
        bgrx_[i + 2] = from[i];
        bgrx_[i + 3] = 0;
    }
    Blit(window_->DeviceContext());
    GdiFlush();
}

void Win32SoftwareCanvas::WaitForFrame() {
    pacer_.Wait();
}

void Win32SoftwareCanvas::Blit(HDC dc) const {
    const int width = Width(), height = Height();
    // Until the first Present the buffer is empty and a repaint draws nothing.
    if (bgrx_.empty() || width <= 0 || height <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, 0, 0, width, height, 0, 0, width, height, bgrx_.data(), &info, DIB_RGB_COLORS,
                  SRCCOPY);
}

}  // namespace kelvarn
