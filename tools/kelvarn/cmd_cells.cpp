// Commands of the inspect group: `inspect`, what one cell of a level holds (tiles, flag,
// frames as drawn, the actors over it) as one JSON object on one line.
#include <CLI/CLI.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/message_box.h"
#include "scene/cell_contents.h"
#include "scene/level_loading.h"
#include "tools/kelvarn/commands.h"
#include "tools/kelvarn/level_argument.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

using Json = nlohmann::ordered_json;

// An empty frame becomes JSON null, so the key stays in the output.
Json FrameJson(const std::optional<int32_t>& frame) {
    return frame ? Json(*frame) : Json(nullptr);
}

// ordered_json keeps keys in the order they are added, so the order of these statements is the
// order in the printed object.
Json CellJson(const CellInspection& cell) {
    Json actors = Json::array();
    // dump() throws on strings that are not valid UTF-8, so the sprite name is converted before it
    // is stored. The array starts as Json::array() so that a cell without actors prints [] and not
    // null.
    for (const InspectedActor& item : cell.actors)
        actors.push_back({{"index", item.index},
                          {"ActorType", item.actor->ActorType},
                          {"PosX", item.actor->PosX},
                          {"PosY", item.actor->PosY},
                          {"SpriteFile", Utf8FromText(item.actor->SpriteFile)}});
    const CellSet set = cell.foregroundTile.set;
    Json json;
    json["x"] = cell.x;
    json["y"] = cell.y;
    json["background"] = cell.background;
    json["backgroundFrame"] = FrameJson(cell.backgroundFrame);
    json["flag"] = cell.flag;
    json["foreground"] = cell.foreground;
    // Depends on the set alone; whether foregroundFrame is null is decided separately from the
    // tile's frame.
    json["foregroundSet"] = set == CellSet::None ? Json(nullptr) : Json(ForegroundSetName(set));
    json["foregroundFrame"] = FrameJson(cell.foregroundTile.frame);
    json["actors"] = std::move(actors);
    return json;
}

struct InspectOptions {
    std::string archive;
    std::string level;
    // Kept as typed: IntArgument parses them, and the message for a cell outside the map repeats
    // them unchanged.
    std::string x, y;
};

// Goes from the cheap checks to the costly ones: numbers, level name, loading, then the cell.
// Output is written only after all of them pass, so a failure leaves stdout empty.
void RunInspect(const InspectOptions& options) {
    const auto x = IntArgument(options.x, "X");
    const auto y = IntArgument(options.y, "Y");
    // Both numbers are parsed before this test, so a bad X does not keep Y from being checked.
    if (!x || !y) return;
    const std::optional<LevelChoice> choice = LevelArgument(options.archive, options.level);
    if (!choice) return;
    const std::string name = Utf8FromText(choice->name);
    // Hard-edged images, as the viewer draws every level after its first; coverage
    // does not depend on it.
    StderrMessageBox messages;
    // Loads by the name LevelArgument settled on, not by the text the user gave.
    const LoadedLevel level =
        LoadLevel(ArgText(options.archive), choice->name, nullptr, 0, messages);
    // Must come before InspectCell and the message below, which rely on the map and its size.
    if (!level.map) {
        Fail("level " + name + " cannot be loaded from " + options.archive);
        return;
    }
    // Empty for a cell outside the map. Columns and rows count from 0, so the last cell of a 64 x
    // 32 map is 63,31.
    const auto cell = InspectCell(level, *x, *y);
    if (!cell) {
        Fail("cell " + options.x + "," + options.y + " lies outside the map of " + name + " (" +
             std::to_string(level.map->Width) + " x " + std::to_string(level.map->Height) +
             " cells)");
        return;
    }
    // dump() without an indent puts the whole object on one line.
    const std::string text = CellJson(*cell).dump() + "\n";
    WriteOutput("-", text.data(), text.size());
}

}  // namespace

void AddInspectCommands(CLI::App& app) {
    // CLI11 fills the options through references while parsing, after this function has returned.
    // The callback's copy of the shared_ptr keeps them alive until then.
    auto options = std::make_shared<InspectOptions>();
    CLI::App* cmd = app.add_subcommand(
        "inspect",
        "Print what cell X, Y of a level holds (tiles, flag, frames, the actors over it) as "
        "one JSON object, as the viewer's cursor information (key I) shows it");
    cmd->add_option("ARCHIVE", options->archive, "the DAT archive")->required();
    // The level can be given by position or as --level.
    cmd->add_option("LEVEL,--level", options->level, kLevelHelp)->required();
    cmd->add_option("X", options->x, "the cell's column, from 0")->required();
    cmd->add_option("Y", options->y, "the cell's row, from 0")->required();
    cmd->footer(
        "A frame is null where the viewer draws nothing in the cell. actors lists, in actor "
        "order, every actor whose sprite, placed by its hot spot, has an opaque pixel in the "
        "cell, and every actor without a sprite whose position lies in the cell. Exit status 1 "
        "for an archive that holds no such level or a cell outside the map.");
    cmd->callback([options] { RunInspect(*options); });
}

}  // namespace kelvarn::tool
