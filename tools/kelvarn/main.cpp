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
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "archive/dat_directory.h"
#include "archive/dat_entry.h"
#include "archive/stream.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "tools/kelvarn/command_groups.h"
#include "tools/kelvarn/command_line.h"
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

// The text of a stream error that escaped the command: for an archive whose chain of
// headers is broken, what is wrong with the archive and where; for an entry that expands
// beyond its declared size, which; else the error's own.
std::string StreamErrorText(const CLI::App& app, const kelvarn::TStreamException& e) {
    const CLI::App* command = &app;
    while (!command->get_subcommands().empty()) command = command->get_subcommands().front();
    const CLI::Option* archive = command->get_option_no_throw("ARCHIVE");
    if (!archive || archive->count() == 0) return e.what();
    const std::string path = archive->as<std::string>();
    if (const auto* over = dynamic_cast<const kelvarn::TEntryExpansionException*>(&e))
        return "kelvarn: " + path + ": entry " + kelvarn::Utf8FromText(over->EntryName()) +
               " expands beyond its declared size";
    std::string damage;
    if (const auto* broken = dynamic_cast<const kelvarn::TDatDamageException*>(&e))
        damage = broken->Describe();
    else if (const std::optional<int> offset =
                 kelvarn::FindEntryPastEnd(kelvarn::tool::ArgText(path)))
        damage = "an entry reaches past the end at offset " + std::to_string(*offset);
    else
        return e.what();
    return "kelvarn: " + path + ": not a DAT archive, or damaged (" + damage + ")";
}

// What the tool was doing, for the message of an allocation that failed: "running
// COMMAND on ARCHIVE" (the archive when the command takes one; COMMAND with its group,
// e.g. "planar encode"), "reading the arguments" before a command runs.
std::string Doing(const CLI::App& app) {
    const CLI::App* command = &app;
    std::string doing = "running";
    while (!command->get_subcommands().empty()) {
        command = command->get_subcommands().front();
        doing += " " + command->get_name();
    }
    if (command == &app) return "reading the arguments";
    const CLI::Option* archive = command->get_option_no_throw("ARCHIVE");
    if (archive && archive->count() > 0) doing += " on " + archive->as<std::string>();
    return doing;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kelvarn::tool;
#ifdef SIGXFSZ
    // A file size limit makes a write fail (and be reported) instead of ending the tool.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Names and paths as UTF-8 on every system; output bytes as written (LF line ends on
    // Windows too).
    std::vector<std::string> arguments = kelvarn::ProgramArguments(argc, argv);
    std::vector<char*> utf8Argv;
    for (std::string& a : arguments) utf8Argv.push_back(a.data());
    utf8Argv.push_back(nullptr);
    const int count = static_cast<int>(arguments.size());
    kelvarn::UseBinaryStandardStreams();
    CLI::App app{"kelvarn: read Kelvarn game DAT archives, their levels and pictures"};
    app.name("kelvarn");
    app.require_subcommand(1);
    SetCommandLineConventions(app, "kelvarn " KELVARN_VERSION);
    // Options as on every system: on Windows too an argument that starts with a slash is
    // a path (Z:/... or /tmp/... under Wine), not an option.
    app.allow_windows_style_options(false);
    AddCommandsFor(app, count > 1 ? std::string_view(utf8Argv[1]) : std::string_view());
    AddHelpCommand(app);
    app.footer(
        "Run 'kelvarn help COMMAND' or 'kelvarn COMMAND --help' for the arguments of a "
        "command.\n"
        "Exit status: 0 on success; 1 when the arguments are wrong or what was asked for is "
        "not there; 255 when the archive cannot be read (a stream error).");
    if (const std::optional<int> status = RejectUnknownCommand(app, count, utf8Argv.data()))
        return *status;
    try {
        app.parse(count, utf8Argv.data());
    } catch (const CLI::ParseError& e) {
        return FinishStandardOutput(app.exit(e) == 0 ? 0 : 1);
    } catch (const std::bad_alloc&) {
        // Said with what little memory a message needs; the status of a failed command.
        const std::string text = kelvarn::ForStream(kelvarn::StandardStream::Error,
                                                    "kelvarn: out of memory while " + Doing(app));
        std::fprintf(stderr, "%s\n", text.c_str());
        return FinishStandardOutput(1);
    } catch (const kelvarn::TStreamException& e) {
        // A stream error ends the tool as it ends the viewer: status 255, also on
        // Windows, whose exit codes are not cut to 8 bits.
        const std::string text =
            kelvarn::ForStream(kelvarn::StandardStream::Error, StreamErrorText(app, e));
        std::fprintf(stderr, "%s\n", text.c_str());
        std::exit(255);
    } catch (const std::exception& e) {
        const std::string text = kelvarn::ForStream(kelvarn::StandardStream::Error, e.what());
        std::fprintf(stderr, "%s\n", text.c_str());
        std::exit(255);
    }
    return FinishStandardOutput(ExitStatus());
}
