// The X error handler that drops BadWindow answers to SendEvent requests.
#include "platform/desktop/x11_wakeup_errors.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

#include <cstring>

namespace kelvarn {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

ErrorHandler previous = nullptr;

int DropSendEventToGoneWindow(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previous ? previous(display, error) : 0;
}

}  // namespace

void DropSendEventsToGoneWindows() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    // SDL has loaded libX11 by now; the program itself does not link it.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return;
    const auto set = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler"));
    if (set) {
        const ErrorHandler before = set(DropSendEventToGoneWindow);
        if (before != DropSendEventToGoneWindow) previous = before;
    }
    dlclose(x11);  // SDL's own reference keeps the library loaded
}

}  // namespace kelvarn
