// The text of index.json.
#include "export/index_json.h"

#include <nlohmann/json.hpp>

namespace kelvarn {

// Builds the whole document in memory and returns it as text. ordered_json keeps keys in the order
// they are first assigned, so the order of the statements is the order in the file.
std::string IndexJsonText(const std::string& archiveFileName,
                          const std::vector<IndexLevel>& levels) {
    using Json = nlohmann::ordered_json;
    Json list = Json::array();
    for (const IndexLevel& level : levels) {
        Json entry;
        entry["name"] = Utf8FromText(level.name);
        if (level.tmx) entry["tmx"] = *level.tmx;
        if (level.png) entry["png"] = *level.png;
        if (level.json) entry["json"] = *level.json;
        // Starts as an array so that a level without warnings gets [] and not null.
        Json warnings = Json::array();
        for (const Text& warning : level.warnings) warnings.push_back(Utf8FromText(warning));
        entry["warnings"] = std::move(warnings);
        list.push_back(std::move(entry));
    }
    Json index;
    index["archive"] = archiveFileName;
    index["levels"] = std::move(list);
    // dump throws when a string is not valid UTF-8, archiveFileName included.
    return index.dump(2) + "\n";
}

}  // namespace kelvarn
