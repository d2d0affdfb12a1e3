// Commands of the info group: `info`, an archive's entries counted and sized by type and
// its levels with their map sizes and tile sets, as a table or as JSON.
#include <CLI/CLI.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "archive/dat_directory.h"
#include "archive/level_listing.h"
#include "level/level_entries.h"
#include "level/level_map.h"
#include "platform/message_box.h"
#include "tools/kelvarn/commands.h"
#include "tools/kelvarn/text_table.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

using Json = nlohmann::ordered_json;

// The entries of one type: their number and their bytes in the archive and expanded.
struct TypeTotals {
    int entries = 0;
    // The number of entries with a nonzero expanded size, not a number of bytes.
    int compressed = 0;
    // The byte sums are 64 bits wide, so many large entries can be added up without overflowing an
    // int.
    int64_t stored = 0;
    int64_t expanded = 0;  // a plain entry counts its stored size
};

struct LevelSummary {
    // The level's position among the map-info entries in directory order, from 0.
    int index = 0;
    Text name;
    QuarlMapPtr map;  // null when the level cannot be loaded
};

struct ArchiveSummary {
    int64_t size = 0;
    int entries = 0;
    std::map<int, TypeTotals> types;   // by type number, ascending
    std::vector<LevelSummary> levels;  // the first kMaxListedLevels levels
};

ArchiveSummary Summarize(const Text& archive) {
    ArchiveSummary summary;
    if (StreamPtr stream = OpenInputStream(archive)) {
        summary.size = stream->Size();
        stream->Close();
    }
    // One walk that counts every header and keeps only the names of the listed levels.
    std::vector<Text> levelNames;
    WalkDatDirectory(archive, 255, [&](const DatHeader& h) {
        TypeTotals& totals = summary.types[h.type];
        ++summary.entries;
        ++totals.entries;
        totals.compressed += h.expandedSize != 0;
        totals.stored += h.storedSize;
        totals.expanded += h.expandedSize != 0 ? h.expandedSize : h.storedSize;
        if (h.type == TypeCode(DatType::MapInfo) && levelNames.size() < kMaxListedLevels)
            levelNames.emplace_back(h.name, h.name + h.nameLength);
        return true;
    });
    // The levels' format warnings go to standard error, one per line. Their entries are
    // found in two walks for all of them.
    StderrMessageBox warnings;
    const std::unique_ptr<SelectedEntries> entries = FindLevelEntries(archive, levelNames);
    int index = 0;
    for (const Text& name : levelNames)
        summary.levels.push_back({index++, name, LoadLevelMap(*entries, name, warnings)});
    return summary;
}

std::string Table(const std::string& path, const ArchiveSummary& summary) {
    std::string text = path + ": " + std::to_string(summary.size) + " bytes, " +
                       std::to_string(summary.entries) + " entries\n";
    // An archive without entries gets the headline alone, with no tables and no "no levels" line.
    if (summary.entries == 0) return text;
    // One flag per column, in the order of the headings below; they are true for the columns that
    // hold numbers. A new column needs a flag, a heading and a cell in every row.
    TextTable types({true, false, true, true, true, true});
    types.Add({"TYPE", "HOLDS", "ENTRIES", "COMPRESSED", "STORED", "EXPANDED"});
    // Adds up the rows as they are printed, so the last line is the sum of the lines above it.
    TypeTotals all;
    for (const auto& [type, totals] : summary.types) {
        types.Add({std::to_string(type), DatTypeName(type), std::to_string(totals.entries),
                   std::to_string(totals.compressed), std::to_string(totals.stored),
                   std::to_string(totals.expanded)});
        all.entries += totals.entries;
        all.compressed += totals.compressed;
        all.stored += totals.stored;
        all.expanded += totals.expanded;
    }
    types.Add({"", "all types", std::to_string(all.entries), std::to_string(all.compressed),
               std::to_string(all.stored), std::to_string(all.expanded)});
    text += "\n" + types.Format();
    if (summary.levels.empty()) return text + "\nno levels\n";

    TextTable levels({true, false, false, false, false, false});
    levels.Add({"INDEX", "LEVEL", "SIZE", "BACKGROUND", "FOREGROUND", "BONUS"});
    for (const LevelSummary& level : summary.levels) {
        // Null for a level that could not be loaded: its row then says so in the SIZE column and
        // leaves the three tile-set cells blank.
        const TQuarlMap* map = level.map.get();
        // On a terminal the names' control characters show as \xNN.
        const auto shown = [](const Text& name) { return ForOutput("-", Utf8FromText(name)); };
        levels.Add({std::to_string(level.index), shown(level.name),
                    map ? std::to_string(map->Width) + " x " + std::to_string(map->Height)
                        : "cannot be loaded",
                    map ? shown(map->bgtile) : "", map ? shown(map->fgtile) : "",
                    map ? shown(map->bonustile) : ""});
    }
    return text + "\n" + levels.Format();
}

Json JsonOf(const std::string& path, const ArchiveSummary& summary) {
    // Created as an array explicitly, because a default Json is null: an archive without entries
    // must print [] here. The same holds for the levels below.
    Json types = Json::array();
    // A braced list whose items are all pairs starting with a string becomes a JSON object, so
    // each type adds one object to the array.
    for (const auto& [type, totals] : summary.types)
        types.push_back({{"type", type},
                         {"holds", DatTypeName(type)},
                         {"entries", totals.entries},
                         {"compressed", totals.compressed},
                         {"stored", totals.stored},
                         {"expanded", totals.expanded}});
    Json levels = Json::array();
    for (const LevelSummary& level : summary.levels) {
        // Names are converted because JSON strings are UTF-8, while Text is the program's own
        // string type.
        Json item = {{"index", level.index}, {"name", Utf8FromText(level.name)}};
        if (const TQuarlMap* map = level.map.get()) {
            item["Width"] = map->Width;
            item["Height"] = map->Height;
            item["bgtile"] = Utf8FromText(map->bgtile);
            item["fgtile"] = Utf8FromText(map->fgtile);
            item["bonustile"] = Utf8FromText(map->bonustile);
        } else {
            item["Width"] = item["Height"] = nullptr;
            item["bgtile"] = item["fgtile"] = item["bonustile"] = nullptr;
        }
        levels.push_back(std::move(item));
    }
    // The ordered JSON type keeps the keys as they are inserted, so the order of these assignments
    // is the order in the output.
    Json json;
    json["archive"] = path;
    json["size"] = summary.size;
    json["entries"] = summary.entries;
    json["types"] = std::move(types);
    json["levels"] = std::move(levels);
    return json;
}

struct InfoOptions {
    std::string archive;
    bool json = false;
};

void RunInfo(const InfoOptions& options) {
    if (!CanOpenArchive(options.archive)) return;
    const ArchiveSummary summary = Summarize(ArgText(options.archive));
    const auto levelCount = summary.types.count(TypeCode(DatType::MapInfo))
                                ? summary.types.at(TypeCode(DatType::MapInfo)).entries
                                : 0;
    if (levelCount > static_cast<int>(summary.levels.size()))
        Warn(options.archive + " holds " + std::to_string(levelCount) + " levels; only the first " +
             std::to_string(summary.levels.size()) + " are described");
    // The path as typed; invalid UTF-8 bytes in it must not stop the JSON output.
    // On a terminal the JSON's control characters (U+0080 to U+009F, which JSON keeps as
    // they are) show as \xNN.
    const std::string text =
        options.json
            ? ForOutput("-", JsonOf(options.archive, summary)
                                 .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) +
                  "\n"
            : Table(options.archive, summary);
    WriteOutput("-", text.data(), text.size());
}

}  // namespace

void AddInfoCommands(CLI::App& app) {
    // Shared with the callback, which runs after this function has returned.
    auto info = std::make_shared<InfoOptions>();
    CLI::App* cmd = app.add_subcommand(
        "info",
        "Describe an archive: its entries counted and sized by type, its levels with their "
        "map sizes and tile sets");
    cmd->add_option("ARCHIVE", info->archive, "the DAT archive")->required();
    cmd->add_flag("--json", info->json, "print one JSON object instead of the tables");
    cmd->footer(
        "EXPANDED counts the bytes of the entries once expanded (a plain entry counts what it "
        "stores). Format warnings of the levels are printed on standard error, one per line.");
    cmd->callback([info] { RunInfo(*info); });
}

}  // namespace kelvarn::tool
