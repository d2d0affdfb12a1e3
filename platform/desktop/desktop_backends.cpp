// The desktop backends of the viewer: the SDL window system and the GTK dialogs of the
// dialog module, which a SIGTERM ends as it ends the viewer without them.
#include "platform/desktop/dialog_module.h"
#include "platform/desktop/sdl_window_system.h"
#include "platform/desktop/sigterm_ends_box.h"
#include "platform/host_backends.h"

namespace kelvarn {

HostBackends MakeHostBackends() {
    return {std::make_shared<SdlWindowSystem>(),
            std::make_shared<SigtermEndingDialogs>(std::make_shared<ModuleDialogs>())};
}

}  // namespace kelvarn
