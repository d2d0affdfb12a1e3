// kelvarn-viewer: the level viewer program over the desktop backends (SDL2 + OpenGL
// window, GTK dialogs). Usage: kelvarn-viewer [ARCHIVE.DAT]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "app/screen_helpers.h"
#include "app/viewer.h"
#include "app/viewer_log.h"
#include "platform/clock.h"
#include "platform/desktop/gtk_dialogs.h"
#include "platform/desktop/sdl_window_system.h"
#include "platform/process.h"

int main(int argc, char** argv) {
    using namespace kelvarn;
    // The log, hexdigits.png and relative archive paths are taken from the program's own
    // folder.
    ChangeToExecutableDirectory();
    AddExitHook(CloseLog);

    ViewerContext context;
    for (int i = 0; i < argc; ++i) context.arguments.push_back(TextFromBytes(argv[i]));
    context.windowSystem = std::make_shared<SdlWindowSystem>();
    context.dialogs = std::make_shared<GtkDialogs>();
    context.clock = std::make_shared<SystemClock>();

    int status = 0;
    try {
        status = RunViewer(context);
    } catch (const std::exception& e) {
        // A stream error: its text, then the exit hooks write the log's closing lines.
        std::fprintf(stderr, "%s\n", e.what());
        std::exit(-1);
    }
    // The window goes before the process ends, while SDL is still running.
    SetScreenCanvas(nullptr);
    SetScreenKeyboard(nullptr);
    context.windowSystem.reset();
    std::exit(status);
}
