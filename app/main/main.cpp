// kelvarn-viewer: the level viewer program over the backends of its platform (SDL2 +
// OpenGL window and GTK dialogs, or Win32 + WGL and the common dialogs). Usage:
// kelvarn-viewer [ARCHIVE.DAT]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "app/viewer.h"
#include "app/viewer_log.h"
#include "platform/clock.h"
#include "platform/host_backends.h"
#include "platform/process.h"

int main(int argc, char** argv) {
    using namespace kelvarn;
    // The log, hexdigits.png and relative archive paths are taken from the program's own
    // folder.
    ChangeToExecutableDirectory();

    ViewerContext context;
    for (const std::string& arg : ProgramArguments(argc, argv))
        context.arguments.push_back(TextFromBytes(arg));
    HostBackends backends = MakeHostBackends();
    context.windowSystem = std::move(backends.windowSystem);
    context.dialogs = std::move(backends.dialogs);
    context.clock = std::make_shared<SystemClock>();
    // The exit hook writes the log's closing lines however the process ends.
    context.log = OpenLogClosedAtExit(context.clock, LogFileLocation(u"log.txt"));

    auto viewer = std::make_unique<Viewer>(context);
    int status = 0;
    try {
        status = RunViewer(*viewer);
    } catch (const std::exception& e) {
        // A stream error: its text, then the exit hooks write the log's closing lines.
        std::fprintf(stderr, "%s\n", e.what());
        std::exit(-1);
    }
    // The window goes before the process ends, while its window system is still running.
    viewer.reset();
    context.windowSystem.reset();
    std::exit(status);
}
