// kelvarn-viewer: the level viewer program over the backends of its platform (SDL2 +
// OpenGL window and GTK dialogs, or Win32 + WGL and the common dialogs). Usage:
// kelvarn-viewer [--level LEVEL] [ARCHIVE.DAT], kelvarn-viewer --help|--version
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/main/program_options.h"
#include "app/viewer.h"
#include "app/viewer_log.h"
#include "app/viewer_paths.h"
#include "platform/clock.h"
#include "platform/data_files.h"
#include "platform/host_backends.h"
#include "platform/process.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
    using namespace kelvarn;
    const ViewerCommandLine line = ReadViewerCommandLine(ProgramArguments(argc, argv));
    if (const std::optional<int> status = AnswerProgramOption(line)) return *status;

    ViewerContext context;
    for (const std::string& arg : line.arguments) context.arguments.push_back(TextFromBytes(arg));
    context.level = line.level;
    // A relative archive path names a file from the folder the user is in, before the
    // working directory becomes the program's own folder; a path found only from there
    // is taken from there.
    // The requester starts in that folder too.
    context.startFolder = WorkingDirectory();
    context.arguments = ResolveArchiveArgument(std::move(context.arguments), context.startFolder);
    ChangeToExecutableDirectory();

    HostBackends backends = MakeHostBackends();
    context.windowSystem = std::move(backends.windowSystem);
    context.dialogs = std::move(backends.dialogs);
    context.clock = std::make_shared<SystemClock>();
    // The log goes beside the program when its folder is writable and no installed
    // tree's (a build folder, a portable program's folder), else to the user's state
    // folder (on Windows %LOCALAPPDATA%), and the exit hook writes its closing lines
    // however the process ends.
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
        // Its names come from the archive: on a terminal their control bytes show as \xNN.
        std::fprintf(stderr, "%s\n", ForStream(StandardStream::Error, e.what()).c_str());
        std::exit(255);
    }
    // The window goes before the process ends, while its window system is still running.
    viewer.reset();
    context.windowSystem.reset();
    std::exit(status);
}
