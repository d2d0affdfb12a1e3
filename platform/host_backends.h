// The window system and dialogs of the platform the viewer is built for: SDL2 + OpenGL
// with GTK 3 dialogs on the desktop (platform/desktop/), Win32 + WGL with the common
// dialogs on Windows (platform/win32/). The viewer program links one of them.
#pragma once

#include "platform/dialogs.h"
#include "platform/window_system.h"

namespace kelvarn {

struct HostBackends {
    WindowSystemPtr windowSystem;
    DialogsPtr dialogs;
};

// Makes the backends; nothing is shown until the viewer asks.
HostBackends MakeHostBackends();

}  // namespace kelvarn
