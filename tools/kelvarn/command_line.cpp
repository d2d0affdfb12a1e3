// The help command, the version option, parser messages in the tool's own form and the
// suggestions for a mistyped command.
#include "tools/kelvarn/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <memory>
#include <sstream>

#include "platform/terminal.h"
#include "tools/kelvarn/help_wrap.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

// Optimal string alignment distance: insertions, deletions, substitutions and swaps of
// two neighbouring letters each cost 1.
size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::vector<std::string> CommandNames(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::App* sub : app.get_subcommands({})) names.push_back(sub->get_name());
    return names;
}

// The command words given so far, e.g. "kelvarn planar decode": the parsed commands
// below app.
std::string CommandPath(const CLI::App* app) {
    std::string path = app->get_name();
    for (const CLI::App* sub = app; !sub->get_subcommands().empty();) {
        sub = sub->get_subcommands().front();
        path += " " + sub->get_name();
    }
    return path;
}

// The words of the command app is, from the tool's name: "kelvarn rle decode".
std::string RunningCommandPath(const CLI::App* app) {
    return app->get_parent() ? RunningCommandPath(app->get_parent()) + " " + app->get_name()
                             : app->get_name();
}

const CLI::App* InnermostCommand(const CLI::App* app) {
    while (!app->get_subcommands().empty()) app = app->get_subcommands().front();
    return app;
}

// The names of the command's options as typed: -X and --NAME.
std::vector<std::string> OptionNames(const CLI::App& command) {
    std::vector<std::string> names;
    for (const CLI::Option* option : command.get_options()) {
        for (const std::string& s : option->get_snames()) names.push_back("-" + s);
        for (const std::string& l : option->get_lnames()) names.push_back("--" + l);
    }
    return names;
}

// The words the parser left over, in the order typed: those it kept, and those an
// ExtrasError lists (its message holds them last first).
std::vector<std::string> LeftOverWords(const CLI::App* app, const CLI::Error& e) {
    std::vector<std::string> words = app->remaining(true);
    const std::string what = e.what();
    const size_t colon = what.find(": ");
    if (e.get_name() != "ExtrasError" || colon == std::string::npos) return words;
    std::istringstream listed(what.substr(colon + 2));
    const std::vector<std::string> extras{std::istream_iterator<std::string>(listed), {}};
    words.insert(words.end(), extras.rbegin(), extras.rend());
    return words;
}

// "unknown option 'WORD'; did you mean ...?" for the first word left over that looks
// like an option (not a negative number; its =VALUE cut off), the names compared
// without their dashes; empty when no such word is left.
std::string UnknownOptionText(const CLI::App* app, const CLI::App* command, const CLI::Error& e) {
    const auto bare = [](const std::string& name) {
        return name.substr(std::min(name.find_first_not_of('-'), name.size()));
    };
    for (const std::string& word : LeftOverWords(app, e)) {
        const std::string typed = word.substr(0, word.find('='));
        if (typed.size() < 2 || typed[0] != '-' || bare(typed).empty() ||
            std::isdigit(static_cast<unsigned char>(bare(typed)[0])))
            continue;
        std::vector<std::string> names = OptionNames(*command), bareNames;
        for (const std::string& name : names) bareNames.push_back(bare(name));
        std::vector<std::string> nearest;
        for (const std::string& near : NearestNames(bareNames, bare(typed)))
            for (const std::string& name : names)
                if (bare(name) == near) nearest.push_back(name);
        std::string text = "unknown option '" + typed + "'";
        if (!nearest.empty()) text += "; did you mean " + QuotedChoice(nearest) + "?";
        return text;
    }
    return {};
}

// CLI11's message in the tool's form: "kelvarn: " and the message with a lower-case
// start, then the line that points to the help of the command at hand.
std::string FailureMessage(const CLI::App* app, const CLI::Error& e) {
    std::string message = e.what();
    const CLI::App* command = InnermostCommand(app);
    const size_t required = message.rfind(" is required");
    const CLI::Option* missing = e.get_name() == "RequiredError" && required != std::string::npos
                                     ? command->get_option_no_throw(message.substr(0, required))
                                     : nullptr;
    const std::string unknownOption = UnknownOptionText(app, command, e);
    if (!unknownOption.empty()) {
        message = unknownOption;
    } else if (message.rfind("A subcommand is required", 0) == 0) {
        message = command == app ? std::string("missing command")
                                 : "missing command after '" + command->get_name() + "': one of " +
                                       QuotedChoice(CommandNames(*command));
    } else if (missing && missing->get_positional() && missing->nonpositional()) {
        // An argument that may also be given as an option (LEVEL or --level LEVEL).
        const std::string name = missing->get_name(true);
        message = name + " is required (alone or as " + missing->get_name() + " " + name + ")";
    } else if (message.size() > 1 && std::isupper(static_cast<unsigned char>(message[0])) &&
               std::islower(static_cast<unsigned char>(message[1]))) {
        message[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(message[0])));
    }
    return app->get_name() + ": " + message + "\n" + TryHelpLine(CommandPath(app));
}

// "kelvarn: unknown command 'WORD'" (after PARENT when it is a command's command), the
// nearest names, and where the list of commands is.
std::string UnknownCommandMessage(const std::vector<std::string>& names, const std::string& word,
                                  const std::string& program, const std::string& parent) {
    std::string message = program + ": unknown command '" + word + "'";
    if (!parent.empty()) message += " after '" + parent + "'";
    const std::vector<std::string> nearest = NearestNames(names, word);
    if (!nearest.empty()) message += "; did you mean " + QuotedChoice(nearest) + "?";
    const std::string list = parent.empty() ? "" : " " + parent;
    return message + "\n" + "Try '" + program + " help" + list + "' for the list of commands.\n";
}

// Lists the commands of app, and those within them, under the heading "Commands"; each
// records itself as the running command when its words begin.
void GroupAsCommands(CLI::App& app) {
    for (CLI::App* sub : app.get_subcommands({})) {
        sub->group("Commands");
        sub->preparse_callback(
            [path = RunningCommandPath(sub)](size_t) { RunningCommand() = path; });
        GroupAsCommands(*sub);
    }
}

// CLI11's help, wrapped to the terminal's width (80 columns for files and pipes).
class WrappingFormatter : public CLI::Formatter {
public:
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override {
        return WrapHelp(CLI::Formatter::make_help(app, std::move(name), mode), HelpWidth(),
                        get_column_width());
    }
};

struct HelpOptions {
    std::vector<std::string> words;
};

// `help [COMMAND...]`: the help of the tool or of the command named, on standard output.
void RunHelp(const CLI::App& app, const HelpOptions& options) {
    const CLI::App* command = &app;
    std::string path = app.get_name();
    for (const std::string& word : options.words) {
        const CLI::App* sub = nullptr;
        for (const CLI::App* candidate : command->get_subcommands({}))
            if (candidate->get_name() == word) sub = candidate;
        if (!sub) {
            const std::string message =
                UnknownCommandMessage(CommandNames(*command), word, app.get_name(),
                                      command == &app ? std::string() : command->get_name());
            std::fputs(ForStream(StandardStream::Error, message).c_str(), stderr);
            ExitStatus() = 1;
            return;
        }
        command = sub;
        path += " " + word;
    }
    // The help of the command itself: App::help would describe the selected command, help.
    const std::string text =
        command == &app ? app.get_formatter()->make_help(&app, path, CLI::AppFormatMode::Normal)
                        : command->help(path.substr(0, path.rfind(' ')));
    std::fputs(text.c_str(), stdout);
}

}  // namespace

std::vector<std::string> NearestNames(const std::vector<std::string>& candidates,
                                      const std::string& typed) {
    std::vector<std::string> prefixed;
    if (typed.size() >= 2)
        for (const std::string& name : candidates)
            if (name.size() > typed.size() && name.compare(0, typed.size(), typed) == 0)
                prefixed.push_back(name);
    if (!prefixed.empty()) return prefixed;

    size_t best = std::min<size_t>(2, typed.size() > 0 ? typed.size() - 1 : 0);
    std::vector<std::string> nearest;
    for (const std::string& name : candidates) {
        const size_t distance = EditDistance(typed, name);
        if (distance > best) continue;
        if (distance < best) nearest.clear();
        best = distance;
        nearest.push_back(name);
    }
    return nearest;
}

std::string QuotedChoice(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += "'" + names[i] + "'";
    }
    return text;
}

void SetCommandLineConventions(CLI::App& app, const std::string& version) {
    app.set_version_flag("-V,--version", version, "print the version and exit");
    app.set_help_flag("-h,--help", "print this help and exit");
    app.formatter(std::make_shared<WrappingFormatter>());
    app.get_formatter()->label("SUBCOMMAND", "COMMAND");
    // Every command, and the commands within commands, report parser errors in one form.
    app.failure_message(FailureMessage);
}

void AddHelpCommand(CLI::App& app) {
    auto help = std::make_shared<HelpOptions>();
    CLI::App* helpCmd =
        app.add_subcommand("help", "Show the list of commands, or the options of one command");
    helpCmd->add_option("COMMAND", help->words, "the command (and its subcommand) to explain");
    helpCmd->callback([&app, help] { RunHelp(app, *help); });
    GroupAsCommands(app);
}

std::optional<int> RejectUnknownCommand(const CLI::App& app, int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-' || argv[1][0] == '\0') return std::nullopt;
    const std::string word = argv[1];
    const std::vector<std::string> names = CommandNames(app);
    if (std::find(names.begin(), names.end(), word) != names.end()) return std::nullopt;
    const std::string message = UnknownCommandMessage(names, word, app.get_name(), "");
    std::fputs(ForStream(StandardStream::Error, message).c_str(), stderr);
    return 1;
}

}  // namespace kelvarn::tool
