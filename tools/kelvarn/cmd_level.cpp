// Commands of the level group: `level`, a level's map, planes and actors as one JSON object.
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "export/level_json.h"
#include "level/level_map.h"
#include "platform/message_box.h"
#include "tools/kelvarn/commands.h"
#include "tools/kelvarn/level_argument.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

// Finds one level of an archive, loads its map and prints it as a single line of JSON.
// LevelArgument turns the user's text into the level's name, LoadLevelMap reads the map under that
// name, and LevelJsonLine formats it. Loader messages go to standard error, so standard output
// holds nothing but the JSON.
struct LevelOptions {
    std::string archive;
    std::string level;
};

void RunLevel(const LevelOptions& options) {
    const std::optional<LevelChoice> level = LevelArgument(options.archive, options.level);
    if (!level) return;
    StderrMessageBox messages;
    QuarlMapPtr map = LoadLevelMap(ArgText(options.archive), level->name, messages);
    if (!map) {
        Fail("level " + Utf8FromText(level->name) + " cannot be loaded from " + options.archive);
        return;
    }
    // One JSON line; on a terminal its control characters show as \xNN.
    const std::string line = LevelJsonLine(*map);
    // The final newline is cut off first and put back afterwards, because ForOutput would escape
    // it as a control character on a terminal. This relies on LevelJsonLine ending its text with
    // exactly one newline.
    const std::string text = ForOutput("-", line.substr(0, line.size() - 1)) + "\n";
    WriteOutput("-", text.data(), text.size());
}

}  // namespace

void AddLevelCommands(CLI::App& app) {
    auto options = std::make_shared<LevelOptions>();
    CLI::App* cmd = app.add_subcommand(
        "level", "Print a level's map info, planes, actors and sprite names as one JSON object");
    cmd->add_option("ARCHIVE", options->archive, "the DAT archive")->required();
    // One field takes the level either by position or as --level.
    cmd->add_option("LEVEL,--level", options->level, kLevelHelp)->required();
    cmd->footer(
        "Format warnings of the level's entries are printed on standard error, one per line; "
        "the level is printed all the same. Exit status 1 when the archive holds no such "
        "level.");
    cmd->callback([options] { RunLevel(*options); });
}

}  // namespace kelvarn::tool
