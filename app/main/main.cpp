// kelvarn-viewer: the level viewer program over the desktop backends (SDL2 + OpenGL
// window, GTK dialogs). Usage: kelvarn-viewer [ARCHIVE.DAT]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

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

    ViewerContext context;
    for (int i = 0; i < argc; ++i) context.arguments.push_back(TextFromBytes(argv[i]));
    context.windowSystem = std::make_shared<SdlWindowSystem>();
    context.dialogs = std::make_shared<GtkDialogs>();
    context.clock = std::make_shared<SystemClock>();
    // The exit hook writes the log's closing lines however the process ends.
    context.log = OpenLogClosedAtExit(context.clock);

    auto viewer = std::make_unique<Viewer>(context);
    int status = 0;
    try {
        status = RunViewer(*viewer);
    } catch (const std::exception& e) {
        // A stream error: its text, then the exit hooks write the log's closing lines.
        std::fprintf(stderr, "%s\n", e.what());
        std::exit(-1);
    }
    // The window goes before the process ends, while SDL is still running.
    viewer.reset();
    context.windowSystem.reset();
    std::exit(status);
}
