// The drawing window of the Win32 backend: a fixed-size window of the requested client
// size, centred on the screen, with the title in UTF-16; its key messages, the changes of
// its keyboard focus and its close request go to the window system's keyboard.
#pragma once

#include <functional>
#include <memory>

#include "platform/win32/win32_api.h"
#include "platform/win32/win32_keyboard.h"
#include "platform/window_system.h"

namespace kelvarn {

class Win32Window {
public:
    // Opens the window, hidden until Show (so that a window whose OpenGL context is given
    // up is never seen); null (with the reason on standard error) when it cannot be made
    // or the size is 0 or less. request.depth other than 0 asks for a window without
    // frame covering the screen at that size.
    static std::unique_ptr<Win32Window> Open(const WindowRequest& request,
                                             std::shared_ptr<Win32Keyboard> keyboard);
    ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Shows the window and brings it to the front.
    void Show();
    HWND Handle() const { return window_; }
    // The window's own device context (the class has CS_OWNDC), valid for its life.
    HDC DeviceContext() const { return dc_; }
    // Client size in pixels.
    void ClientSize(int& width, int& height) const;
    // The caption in UTF-16, as Open sets it.
    void SetTitle(const Text& title);
    // What WM_PAINT draws (the software canvas shows its last picture again); empty: the
    // window is only validated.
    void SetPainter(std::function<void(HDC)> painter) { painter_ = std::move(painter); }

private:
    Win32Window() = default;
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    std::shared_ptr<Win32Keyboard> keyboard_;
    std::function<void(HDC)> painter_;
    bool tracking_ = false;  // WM_MOUSELEAVE asked for
    int wheelRest_ = 0;      // wheel movement short of a whole step
};

}  // namespace kelvarn
