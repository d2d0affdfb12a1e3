// The X error handler that drops BadWindow answers to SendEvent requests.
#include "platform/desktop/x11_wakeup_errors.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

#include <cstdlib>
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
    // Once SDL's video runs, its own handler is set, and it chains to this one already.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver && !std::strstr(driver, "x11")) return;
    // The library SDL's X11 video loads too; the program itself does not link it. The
    // handle stays open while the program runs, as the handler lives in it.
    static void* const x11 = dlopen("libX11.so.6", RTLD_LAZY);
    if (!x11) return;
    const auto set = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler"));
    if (!set) return;
    const ErrorHandler before = set(DropSendEventToGoneWindow);
    if (before != DropSendEventToGoneWindow) previous = before;
}

}  // namespace kelvarn
