// SDL's X11 video wakes a wait for events (SDL_WaitEventTimeout) by sending a message to
// the window over a second connection of its own. When the window goes while such a
// message is on its way, the server answers it with BadWindow, which Xlib's default
// handler turns into an exit with status 1 when SDL closes that connection at the end.
#pragma once

namespace kelvarn {

// Before SDL's video starts: sets an X error handler that drops BadWindow errors of
// SendEvent requests (a message to a window that has gone reaches nobody either way) and
// passes every other X error to the handler set before it. SDL's video keeps it as the
// handler it chains to and sets it again when it ends, before it closes its connections.
// Does nothing while SDL's video runs, when libX11 cannot be loaded or when the video
// driver asked for is not x11.
void DropSendEventsToGoneWindows();

}  // namespace kelvarn
