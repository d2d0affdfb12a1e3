// The Windows backends of the viewer: the Win32 window system and dialogs.
#include "platform/host_backends.h"
#include "platform/win32/win32_api.h"
#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_window_system.h"

namespace kelvarn {

HostBackends MakeHostBackends() {
    // The window is 640 x 480 real pixels, not stretched by display scaling.
    SetProcessDPIAware();
    // KELVARN_RENDERER=opengl|software decides the presentation as on the desktop.
    return {std::make_shared<Win32WindowSystem>(), std::make_shared<Win32Dialogs>()};
}

}  // namespace kelvarn
