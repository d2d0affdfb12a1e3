// The command `check`: what a modder must fix in an archive's levels before sharing it.
#include <CLI/CLI.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/kelvarn/archive_check.h"
#include "tools/kelvarn/commands.h"
#include "tools/kelvarn/level_argument.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

struct CheckOptions {
    std::string archive;
    // Stays empty without --level, which CheckArchive takes as all levels.
    std::vector<std::string> levels;
    bool json = false;
};

// The set counts distinct levels for the last line: two findings in LEVEL1 and one in LEVEL3 end
// in "3 problems in 2 levels".
std::string FindingsText(const std::vector<CheckFinding>& findings) {
    std::string text;
    std::set<Text> levels;
    for (const CheckFinding& finding : findings) {
        text += DisplayUtf8(finding.level) + ": " + finding.message + "\n";
        levels.insert(finding.level);
    }
    if (findings.empty()) return "no problems found\n";
    return text + std::to_string(findings.size()) +
           (findings.size() == 1 ? " problem" : " problems") + " in " +
           std::to_string(levels.size()) + (levels.size() == 1 ? " level" : " levels") + "\n";
}

std::string FindingsJson(const std::string& archive, const std::vector<CheckFinding>& findings) {
    using Json = nlohmann::ordered_json;
    // Made an array up front so that an archive without findings prints [] and not null.
    Json list = Json::array();
    // Each braced list of string-keyed pairs becomes one JSON object.
    for (const CheckFinding& finding : findings)
        list.push_back({{"level", Utf8FromText(finding.level)},
                        {"kind", finding.kind},
                        {"message", finding.message}});
    Json result;
    result["archive"] = archive;
    result["findings"] = std::move(list);
    return result.dump(2) + "\n";
}

// Resolves every --level name before the check starts, so one that cannot be resolved ends the
// command with no findings printed.
void RunCheck(const CheckOptions& options) {
    if (!CanOpenArchive(options.archive)) return;
    std::vector<Text> levels;
    for (const std::string& level : options.levels) {
        const std::optional<LevelChoice> choice = LevelArgument(options.archive, level);
        if (!choice) return;
        levels.push_back(choice->name);
    }
    // The whole report is built before anything is written. If a stream error leaves CheckArchive,
    // the findings gathered so far are not printed.
    OnArchive(options.archive, [&] {
        const std::vector<CheckFinding> findings =
            CheckArchive(TextFromBytes(options.archive), levels);
        // Only the plain text goes through ForOutput; the JSON is written as dumped.
        const std::string text = options.json ? FindingsJson(options.archive, findings)
                                              : ForOutput("-", FindingsText(findings));
        // Status 1 means that findings exist and were written; a failed write does not set it
        // here.
        if (WriteOutput("-", text.data(), text.size()) && !findings.empty()) ExitStatus() = 1;
    });
}

}  // namespace

void AddCheckCommands(CLI::App& app) {
    // Shared with the callback, because CLI11 writes into these fields during parsing, after this
    // function has returned.
    auto options = std::make_shared<CheckOptions>();
    CLI::App* cmd = app.add_subcommand(
        "check",
        "List what must be fixed in an archive's levels before sharing it: missing tile sets "
        "and sprites, cells that cannot be drawn, actors outside the map, plane sizes");
    cmd->add_option("ARCHIVE", options->archive, "the DAT archive (only read)")->required();
    // A vector option would otherwise take several values in a row. With allow_extra_args(false)
    // each --level takes one, so in "check --level LEVEL1 demo.dat" the last word is still
    // ARCHIVE.
    cmd->add_option("--level", options->levels,
                    std::string("check only this level; may be repeated. ") + kLevelHelp)
        ->allow_extra_args(false);
    cmd->add_flag("--json", options->json,
                  "write {\"archive\", \"findings\": [{\"level\", \"kind\", \"message\"}]}");
    cmd->footer(
        "One line per finding, \"LEVEL: MESSAGE\", then a count; cells that share a finding "
        "are counted on one line naming the first. Exit status 1 when something is found, "
        "255 when the archive is damaged, 0 when all is well.");
    cmd->callback([options] { RunCheck(*options); });
}

}  // namespace kelvarn::tool
