#include "tools/kelvarn/tiled_project.h"

#include <nlohmann/json.hpp>

#include "platform/file_system.h"
#include "tiled/export_catalogue.h"

namespace kelvarn::tool {

using Json = nlohmann::ordered_json;

std::string KvLevelText(const KvLevel& level) {
    Json json;
    json["workingCopy"] = level.workingCopy;
    json["level"] = Utf8FromText(level.level);
    if (!level.tool.empty()) json["tool"] = level.tool;
    return json.dump(2) + "\n";
}

std::optional<KvLevel> ParseKvLevel(const std::string& text, std::string& error) {
    const Json json = Json::parse(text, nullptr, false);
    if (!json.is_object() || !json.contains("workingCopy") || !json["workingCopy"].is_string() ||
        !json.contains("level") || !json["level"].is_string()) {
        error = "not a .kvlevel file (a JSON object with the texts workingCopy and level)";
        return std::nullopt;
    }
    KvLevel level;
    level.workingCopy = json["workingCopy"].get<std::string>();
    level.level = TextFromUtf8(json["level"].get<std::string>());
    if (json.contains("tool") && json["tool"].is_string()) level.tool = json["tool"];
    return level;
}

std::string WorkingCopyPath(const std::string& kvlevelPath, const KvLevel& level) {
    const std::string& copy = level.workingCopy;
    const bool absolute =
        !copy.empty() && (copy[0] == '/' || copy[0] == '\\' || (copy.size() > 1 && copy[1] == ':'));
    if (absolute) return copy;
    return kvlevelPath.substr(0, FileNameStart(kvlevelPath)) + copy;
}

std::string ProjectFileText() {
    Json project;
    project["automappingRulesFile"] = "";
    project["commands"] = Json::array();
    project["extensionsPath"] = kExtensionsFolder;
    project["folders"] = Json::array({kLevelsFolder});
    project["objectTypesFile"] = "";
    project["propertyTypes"] = Json::array();
    return project.dump(4) + "\n";
}

std::optional<std::string> ProjectIndexText(const std::string& indexText,
                                            const std::string& workingCopy,
                                            const std::vector<std::string>& kvlevels) {
    const Json index = Json::parse(indexText, nullptr, false);
    if (!index.is_object() || !index.contains("levels") || !index["levels"].is_array())
        return std::nullopt;
    Json result;
    for (const auto& [key, value] : index.items()) {
        if (key == "levels") {
            Json levels = Json::array();
            for (size_t i = 0; i < value.size(); ++i) {
                Json level = value[i];
                if (i < kvlevels.size() && !kvlevels[i].empty()) level["kvlevel"] = kvlevels[i];
                levels.push_back(std::move(level));
            }
            result["levels"] = std::move(levels);
        } else {
            result[key] = value;
            if (key == "archive") result["workingCopy"] = workingCopy;
        }
    }
    return result.dump(2) + "\n";
}

}  // namespace kelvarn::tool
