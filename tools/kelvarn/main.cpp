// kelvarn: the command-line tool that makes every layer of the viewer usable without a
// window. Exit status 0 on success, 1 for a null result or wrong arguments, 255 when a
// stream error escapes.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "tools/kelvarn/commands.h"
#include "platform/process.h"
#include "tools/kelvarn/tool_common.h"

int main(int argc, char** argv) {
    using namespace kelvarn::tool;
    // Names and paths as UTF-8 on every system; output bytes as written (LF line ends on
    // Windows too).
    std::vector<std::string> arguments = kelvarn::ProgramArguments(argc, argv);
    std::vector<char*> utf8Argv;
    for (std::string& a : arguments) utf8Argv.push_back(a.data());
    utf8Argv.push_back(nullptr);
    kelvarn::UseBinaryStandardStreams();
    CLI::App app{"kelvarn: read Kelvarn game DAT archives, their levels and pictures"};
    app.name("kelvarn");
    app.set_version_flag("--version", "kelvarn 1.0.0");
    app.require_subcommand(1);
    // Options as on every system: on Windows too an argument that starts with a slash is
    // a path (Z:/... or /tmp/... under Wine), not an option.
    app.allow_windows_style_options(false);
    AddArchiveCommands(app);
    AddGraphicsCommands(app);
    AddLevelCommands(app);
    AddRenderCommands(app);
    AddViewCommands(app);
    AddExportCommands(app);
    AddGeneralCommands(app);
    try {
        app.parse(static_cast<int>(arguments.size()), utf8Argv.data());
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        // A stream error (or another runtime error) ends the tool as it ends the viewer:
        // status 255, also on Windows, whose exit codes are not cut to 8 bits.
        std::fprintf(stderr, "%s\n", e.what());
        std::exit(255);
    }
    return ExitStatus();
}
