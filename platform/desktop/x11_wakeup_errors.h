// SDL's X11 video wakes a wait for events (SDL_WaitEventTimeout) by sending a message to
// the window over a second connection of its own. When the window goes while such a
// message is on its way, the server answers it with BadWindow, which Xlib's default
// handler turns into an exit with status 1 when that connection is closed at the end.
#pragma once

namespace kelvarn {

// On SDL's X11 video driver: from now on an X error BadWindow of a SendEvent request is
// dropped (a message to a window that has gone reaches nobody either way); every other X
// error goes to the handler that was set before. Does nothing on other drivers.
void DropSendEventsToGoneWindows();

}  // namespace kelvarn
