// kelvarn: the command-line tool that makes every layer of the viewer usable without a
// window. Exit status 0 on success, 1 for a null result or wrong arguments, 255 when a
// stream error escapes.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "tools/kelvarn/commands.h"
#include "tools/kelvarn/tool_common.h"

int main(int argc, char** argv) {
    using namespace kelvarn::tool;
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
    AddImportCommands(app);
    AddGeneralCommands(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        // A stream error (or another runtime error) ends the tool as it ends the viewer.
        std::fprintf(stderr, "%s\n", e.what());
        std::exit(-1);
    }
    return ExitStatus();
}
