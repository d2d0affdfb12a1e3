// The X errors of SendEvent requests to windows that have gone, in an SDL program on X11.
#include "platform/desktop/x11_wakeup_errors.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop/sdl_window_system.h"
#include "tests/desktop/desktop_support.h"

// Xlib last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace kelvarn {
namespace {

using namespace desktop_test;

// The errors that reach the handler set before SDL's video started.
std::vector<int> earlierHandlerSaw;
int RecordError(Display*, XErrorEvent* error) {
    earlierHandlerSaw.push_back(error->request_code);
    return 0;
}

// Sends a message to a window destroyed before, then maps it, on a connection of its own
// (as SDL's wakeups have one); the request codes of the errors the earlier handler saw.
std::vector<int> ErrorsOfRequestsToAGoneWindow() {
    earlierHandlerSaw.clear();
    Display* display = XOpenDisplay(nullptr);
    if (!display) return {-1};
    const Window gone =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
    XDestroyWindow(display, gone);
    XClientMessageEvent message{};
    message.type = ClientMessage;
    message.window = gone;
    message.format = 32;
    XSendEvent(display, gone, False, NoEventMask, reinterpret_cast<XEvent*>(&message));
    XSync(display, False);
    XMapWindow(display, gone);
    XSync(display, False);
    XCloseDisplay(display);
    return earlierHandlerSaw;
}

// Only the MapWindow's error reaches the earlier handler, and the program goes on: while
// SDL's video runs, and after it has ended (as at the viewer's exit, when SDL closes the
// connection its wakeups went over).
TEST(X11WakeupErrors, SendEventsToAGoneWindowAreDroppedWhileAndAfterSdlsVideoRuns) {
    KELVARN_REQUIRE_DISPLAY();
    XSetErrorHandler(RecordError);
    {
        SdlWindowSystem system;
        WindowRequest request;
        request.width = 64;
        request.height = 48;
        request.title = T(UniqueCaption("Kelvarn wakeup errors test"));
        const CanvasPtr canvas = system.OpenWindow(request);
        ASSERT_TRUE(canvas);
        EXPECT_EQ(ErrorsOfRequestsToAGoneWindow(), std::vector<int>{X_MapWindow});
    }
    EXPECT_EQ(ErrorsOfRequestsToAGoneWindow(), std::vector<int>{X_MapWindow});
}

}  // namespace
}  // namespace kelvarn
