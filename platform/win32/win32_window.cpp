// The Win32 window: class registration, size and placement, and the window procedure.
#include "platform/win32/win32_window.h"

#include <windowsx.h>

#include <cstdio>

#include "archive/wide_path.h"

namespace kelvarn {

namespace {

// Opens one window per Win32Window and turns its messages into keyboard, pointer and paint calls.
// Open hands the object to CreateWindowExW, Procedure ties it to the handle at WM_NCCREATE, and
// from then on OnMessage receives the messages. Input goes to the shared keyboard and WM_PAINT to
// the painter, while the rest falls through to DefWindowProcW. The destructor cuts the tie before
// it destroys the window.
constexpr wchar_t kClassName[] = L"KelvarnViewerWindow";

bool RegisterWindowClass(WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC;  // one device context for the GL context's whole life
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    windowClass.lpszClassName = kClassName;
    // A second window in the same process, such as the software one after OpenGL is given up,
    // finds the class registered already; that counts as success.
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Returns null so that a caller can report and leave in one statement. The error code is read
// before the caller's locals are destroyed, so their clean-up cannot overwrite it.
std::unique_ptr<Win32Window> Fail(const char* what) {
    std::fprintf(stderr, "Cannot open the window: %s (error %lu)\n", what, GetLastError());
    std::fflush(stderr);
    return nullptr;
}

// A title as the window's caption shows it.
std::u16string Caption(const Text& title) {
    return WidePath(TextFromBytes(DisplayUtf8(title)));
}

}  // namespace

void Win32Window::SetTitle(const Text& title) {
    // The local keeps the characters alive during the call; wchar_t has 16 bits on Windows, so the
    // cast only changes the pointer type.
    const std::u16string caption = Caption(title);
    SetWindowTextW(window_, reinterpret_cast<const wchar_t*>(caption.c_str()));
}

std::unique_ptr<Win32Window> Win32Window::Open(const WindowRequest& request,
                                               std::shared_ptr<Win32Keyboard> keyboard) {
    if (request.width <= 0 || request.height <= 0) return Fail("no size");
    if (!RegisterWindowClass(Procedure)) return Fail("window class");

    // Windowed: a frame that cannot be resized or maximised around the client area.
    const bool fullScreen = request.depth != 0;
    const DWORD style =
        fullScreen ? WS_POPUP : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, request.width, request.height};
    // Grows the client rectangle outwards, so left and top can turn negative. With borders of 8
    // pixels, 0..640 becomes -8..648 and the width 656.
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // A window wider than the screen gives a negative x: (1024 - 1040) / 2 = -8. The creation call
    // raises it to 0 so that the left edge stays visible; y works alike.
    const int x = fullScreen ? 0 : (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = fullScreen ? 0 : (GetSystemMetrics(SM_CYSCREEN) - height) / 2;

    const std::u16string title = Caption(request.title);
    std::unique_ptr<Win32Window> window(new Win32Window());
    // Set before creation, because CreateWindowExW already sends messages through Procedure while
    // it runs.
    window->keyboard_ = std::move(keyboard);
    HWND handle = CreateWindowExW(0, kClassName, reinterpret_cast<const wchar_t*>(title.c_str()),
                                  style, x < 0 ? 0 : x, y < 0 ? 0 : y, width, height, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), window.get());
    if (!handle) return Fail("CreateWindowExW");
    window->dc_ = GetDC(handle);
    return window;
}

void Win32Window::Show() {
    // UpdateWindow sends a pending WM_PAINT directly, so a painter set by now draws before Show
    // returns.
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    SetForegroundWindow(window_);
}

Win32Window::~Win32Window() {
    if (!window_) return;
    // DestroyWindow sends further messages. With the pointer cleared they go to DefWindowProcW
    // instead of an object that is being destroyed.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    if (dc_) ReleaseDC(window_, dc_);
    DestroyWindow(window_);
}

void Win32Window::ClientSize(int& width, int& height) const {
    RECT client{};
    GetClientRect(window_, &client);
    width = client.right - client.left;
    height = client.bottom - client.top;
}

LRESULT CALLBACK Win32Window::Procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    // The handle is stored here, not after CreateWindowExW returns, since OnMessage needs window_
    // for the messages sent during creation. Messages that come before this one find no pointer
    // and get the default handling.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* made = static_cast<Win32Window*>(create->lpCreateParams);
        made->window_ = handle;
        SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made));
    }
    auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
    if (window) return window->OnMessage(message, wParam, lParam);
    return DefWindowProcW(handle, message, wParam, lParam);
}

LRESULT Win32Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            // The keyboard sees Alt+F4 too; the default handling then turns it into WM_CLOSE.
            if (keyboard_) keyboard_->HandleKey(message, wParam, lParam);
            // Alt and F10 would open the (empty) window menu and swallow the next keys.
            if (message == WM_SYSKEYDOWN && wParam != VK_F4) return 0;
            if (message == WM_SYSKEYUP) return 0;
            break;
        case WM_KILLFOCUS:
            // A box, the requester or another program has the keys now.
            if (keyboard_) keyboard_->FocusLost();
            break;
        case WM_SETFOCUS:
            if (keyboard_) keyboard_->FocusGained();
            break;
        case WM_ACTIVATE:
            // The low word holds the activation state, the high word whether the window is
            // minimised. Switching to another program can report FocusLost twice, here and from
            // WM_KILLFOCUS. The default handling must still run, as it sets the keyboard focus.
            if (keyboard_ && LOWORD(wParam) == WA_INACTIVE)
                keyboard_->FocusLost();
            else if (keyboard_)
                keyboard_->FocusGained();
            break;
        case WM_MOUSEMOVE:
            if (!keyboard_) break;
            if (!tracking_) {
                // Ask for WM_MOUSELEAVE when the pointer leaves the client area.
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
                // One request yields one WM_MOUSELEAVE, which clears the flag so that the next
                // move asks again. A failed request leaves it false and is retried on the next
                // move.
                tracking_ = TrackMouseEvent(&track) != 0;
            }
            // The macros keep the sign: during a captured drag the pointer can be left of the
            // client area, and x = -5 would otherwise read as 65531.
            keyboard_->Pointer().Move(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_MOUSELEAVE:
            tracking_ = false;
            if (keyboard_) keyboard_->Pointer().Leave();
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            if (!keyboard_) break;
            // A drag that leaves the window still ends with the button's release here.
            if (message == WM_LBUTTONDOWN)
                SetCapture(window_);
            else
                ReleaseCapture();
            keyboard_->Pointer().LeftButton(message == WM_LBUTTONDOWN, GET_X_LPARAM(lParam),
                                            GET_Y_LPARAM(lParam));
            return 0;
        case WM_MOUSEWHEEL:
            // Steps of WHEEL_DELTA, positive away from the user; a fine wheel's parts add up.
            if (!keyboard_) break;
            // With WHEEL_DELTA 120, three movements of 50 give 0, 0 and 1 steps and leave 30.
            // Division and remainder both round towards zero, so -150 gives -1 step and leaves
            // -30.
            wheelRest_ += GET_WHEEL_DELTA_WPARAM(wParam);
            keyboard_->Pointer().Wheel(wheelRest_ / WHEEL_DELTA);
            wheelRest_ %= WHEEL_DELTA;
            return 0;
        case WM_CLOSE:
            // The viewer ends its loop and destroys the window itself.
            if (keyboard_) keyboard_->RequestClose();
            // The default handling would destroy the window while the canvas still uses it.
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the whole client area is drawn
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // BeginPaint validates the update region even without a painter; otherwise WM_PAINT
            // would keep coming.
            HDC dc = BeginPaint(window_, &paint);
            if (painter_) painter_(dc);
            EndPaint(window_, &paint);
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace kelvarn
