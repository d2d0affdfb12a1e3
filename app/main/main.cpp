// kelvarn-viewer: the level viewer program over the desktop backends (SDL2 + OpenGL
// window, GTK dialogs). Usage: kelvarn-viewer [ARCHIVE.DAT], kelvarn-viewer --help|--version
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>

#include "app/main/program_options.h"
#include "app/viewer.h"
#include "app/viewer_log.h"
#include "app/viewer_paths.h"
#include "platform/clock.h"
#include "platform/data_files.h"
#include "platform/desktop/gtk_dialogs.h"
#include "platform/desktop/sdl_window_system.h"
#include "platform/process.h"

int main(int argc, char** argv) {
    using namespace kelvarn;
    if (const std::optional<int> status = AnswerProgramOption(argc, argv)) return *status;

    ViewerContext context;
    for (int i = 0; i < argc; ++i) context.arguments.push_back(TextFromBytes(argv[i]));
    // A relative archive path names a file from the folder the user is in, before the
    // working directory becomes the program's own folder; a path found only from there
    // is taken from there.
    context.arguments = ResolveArchiveArgument(std::move(context.arguments), WorkingDirectory());
    ChangeToExecutableDirectory();

    context.windowSystem = std::make_shared<SdlWindowSystem>();
    context.dialogs = std::make_shared<GtkDialogs>();
    context.clock = std::make_shared<SystemClock>();
    // The log goes beside the program when its folder is writable (a build folder), else
    // to the user's state folder, and the exit hook writes its closing lines however the
    // process ends.
    const LogPlace logPlace = ChooseLogPlace(ExecutableDirectory(), UserStateDirectory());
    context.log = OpenLogClosedAtExit(context.clock, logPlace.path);
    if (logPlace.awayFromProgram) context.log->AnnounceWhenCreated(u"kelvarn-viewer");
    context.flagDigitsPath = FindDataFile(u"hexdigits.png");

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
