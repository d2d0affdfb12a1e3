// The desktop backends of the viewer: the SDL window system and the GTK dialogs.
#include "platform/desktop/gtk_dialogs.h"
#include "platform/desktop/sdl_window_system.h"
#include "platform/host_backends.h"

namespace kelvarn {

HostBackends MakeHostBackends() {
    return {std::make_shared<SdlWindowSystem>(), std::make_shared<GtkDialogs>()};
}

}  // namespace kelvarn
