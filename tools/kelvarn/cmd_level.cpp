// Commands of the level group: `level`, a level's map, planes and actors as one JSON object.
#include <CLI/CLI.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "level/level_map.h"
#include "tools/kelvarn/commands.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

using Json = nlohmann::ordered_json;

std::string Utf8(const Text& text) {
    return Utf8FromText(text);
}

// Keys in the order of the map's fields; texts as UTF-8 of their code points.
Json LevelJson(const TQuarlMap& map) {
    Json spriteList = Json::array();
    for (const Text& name : map.SpriteList) spriteList.push_back(Utf8(name));
    Json actors = Json::array();
    for (const QuarlActorPtr& actor : map.Actors) {
        actors.push_back({{"ActorType", actor->ActorType},
                          {"PosX", actor->PosX},
                          {"PosY", actor->PosY},
                          {"SpriteFile", Utf8(actor->SpriteFile)}});
    }
    Json json;
    json["bgtile"] = Utf8(map.bgtile);
    json["fgtile"] = Utf8(map.fgtile);
    json["bonustile"] = Utf8(map.bonustile);
    json["lvlfile"] = Utf8(map.lvlfile);
    json["palettefile"] = Utf8(map.palettefile);
    json["soundfile"] = Utf8(map.soundfile);
    json["unknownfile"] = Utf8(map.unknownfile);
    json["SpriteList"] = std::move(spriteList);
    json["Width"] = map.Width;
    json["Height"] = map.Height;
    json["bgFlags"] = map.bgFlags;
    json["fgFlags"] = map.fgFlags;
    json["Planes"] = map.Planes;
    json["Actors"] = std::move(actors);
    return json;
}

struct LevelOptions {
    std::string archive;
    std::string level;
};

void RunLevel(const LevelOptions& options) {
    QuarlMapPtr map = LoadLevelMap(ArgText(options.archive), EntryNameArgument(options.level));
    if (!map) {
        if (CanOpenArchive(options.archive))
            Fail("no level " + options.level + " (no map info entry of that name) in " +
                 options.archive);
        return;
    }
    const std::string text = ForOutput("-", LevelJson(*map).dump()) + "\n";
    WriteOutput("-", text.data(), text.size());
}

}  // namespace

void AddLevelCommands(CLI::App& app) {
    auto options = std::make_shared<LevelOptions>();
    CLI::App* cmd = app.add_subcommand(
        "level", "Print a level's map info, planes, actors and sprite names as one JSON object");
    cmd->add_option("ARCHIVE", options->archive, "the DAT archive")->required();
    cmd->add_option("LEVEL", options->level,
                    "level name: the name of its map info entry (letter case and blanks around "
                    "it do not matter)")
        ->required();
    cmd->footer(
        "Format warnings of the level's entries are printed on standard error, one per line; "
        "the level is printed all the same. Exit status 1 when the archive holds no such "
        "level.");
    cmd->callback([options] { RunLevel(*options); });
}

}  // namespace kelvarn::tool
