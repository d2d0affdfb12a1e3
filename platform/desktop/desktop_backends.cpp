// The desktop backends of the viewer: the SDL window system and the GTK dialogs of the
// dialog module.
#include "platform/desktop/dialog_module.h"
#include "platform/desktop/sdl_window_system.h"
#include "platform/host_backends.h"

namespace kelvarn {

HostBackends MakeHostBackends() {
    return {std::make_shared<SdlWindowSystem>(), std::make_shared<ModuleDialogs>()};
}

}  // namespace kelvarn
