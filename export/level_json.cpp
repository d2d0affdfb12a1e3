// The level as one JSON object, keys in the order of the map's fields.
#include "export/level_json.h"

#include <nlohmann/json.hpp>

namespace kelvarn {

// Turns a map into one line of JSON, building the sprite and actor lists first and moving them
// into place. ordered_json keeps insertion order, so moving an assignment moves its key in the
// output.
std::string LevelJsonLine(const TQuarlMap& map) {
    using Json = nlohmann::ordered_json;
    // Made as an array so that an empty list prints as [] and not null.
    Json spriteList = Json::array();
    for (const Text& name : map.SpriteList) spriteList.push_back(Utf8FromText(name));
    Json actors = Json::array();
    for (const QuarlActorPtr& actor : map.Actors) {
        // The library reads a list of pairs that each begin with a string as an object.
        actors.push_back({{"ActorType", actor->ActorType},
                          {"PosX", actor->PosX},
                          {"PosY", actor->PosY},
                          {"SpriteFile", Utf8FromText(actor->SpriteFile)}});
    }
    Json json;
    json["bgtile"] = Utf8FromText(map.bgtile);
    json["fgtile"] = Utf8FromText(map.fgtile);
    json["bonustile"] = Utf8FromText(map.bonustile);
    json["lvlfile"] = Utf8FromText(map.lvlfile);
    json["palettefile"] = Utf8FromText(map.palettefile);
    json["soundfile"] = Utf8FromText(map.soundfile);
    json["unknownfile"] = Utf8FromText(map.unknownfile);
    json["SpriteList"] = std::move(spriteList);
    json["Width"] = map.Width;
    json["Height"] = map.Height;
    json["bgFlags"] = map.bgFlags;
    json["fgFlags"] = map.fgFlags;
    // Each plane becomes an inner array of cell numbers.
    json["Planes"] = map.Planes;
    json["Actors"] = std::move(actors);
    // Without an indent dump adds no line breaks, and it escapes those inside strings, so the last
    // character is the only newline.
    return json.dump() + "\n";
}

}  // namespace kelvarn
