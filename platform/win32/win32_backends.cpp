// The Windows backends of the viewer: the Win32 window system and dialogs.
#include <cstdlib>
#include <cstring>

#include "platform/host_backends.h"
#include "platform/win32/win32_api.h"
#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_window_system.h"

namespace kelvarn {

HostBackends MakeHostBackends() {
    // The window is 640 x 480 real pixels, not stretched by display scaling.
    SetProcessDPIAware();
    const char* canvas = std::getenv("KELVARN_CANVAS");
    const bool software = canvas && std::strcmp(canvas, "software") == 0;
    return {std::make_shared<Win32WindowSystem>(software), std::make_shared<Win32Dialogs>()};
}

}  // namespace kelvarn
