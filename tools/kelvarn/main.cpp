// kelvarn: the command-line tool that makes every layer of the viewer usable without a
// window. Exit status 0 on success, 1 for a null result or wrong arguments, 255 when a
// stream error escapes.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "platform/terminal.h"
#include "tools/kelvarn/commands.h"
#include "tools/kelvarn/tool_common.h"

namespace {

// Text printed through stdio (help, JSON, "handle X Y") reaches standard output here or
// the command fails: a full disk or a closed pipe is never a success.
int FinishStandardOutput(int status) {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    kelvarn::tool::FailWrite("-", std::strerror(errno != 0 ? errno : EIO));
    return status == 0 ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kelvarn::tool;
#ifdef SIGXFSZ
    // A file size limit makes a write fail (and be reported) instead of ending the tool.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    CLI::App app{"kelvarn: read Kelvarn game DAT archives, their levels and pictures"};
    app.name("kelvarn");
    app.set_version_flag("--version", "kelvarn 1.0.0");
    app.require_subcommand(1);
    AddArchiveCommands(app);
    AddGraphicsCommands(app);
    AddLevelCommands(app);
    AddRenderCommands(app);
    AddViewCommands(app);
    AddExportCommands(app);
    AddGeneralCommands(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return FinishStandardOutput(app.exit(e) == 0 ? 0 : 1);
    } catch (const std::exception& e) {
        // A stream error (or another runtime error) ends the tool as it ends the viewer.
        const std::string text = kelvarn::ForStream(kelvarn::StandardStream::Error, e.what());
        std::fprintf(stderr, "%s\n", text.c_str());
        std::exit(-1);
    }
    return FinishStandardOutput(ExitStatus());
}
