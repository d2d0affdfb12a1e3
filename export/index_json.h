// index.json of an export: the archive's file name and its exported levels in archive
// order, with their files and warnings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archive/text.h"

namespace kelvarn {

struct IndexLevel {
    Text name;                                  // as the archive stores it
    std::optional<std::string> tmx, png, json;  // paths relative to the output folder
    std::vector<Text> warnings;                 // in the order they were shown
};

// archiveFileName is UTF-8. {"archive": FILE NAME, "levels": [{"name", "tmx", "png", "json",
// "warnings"}, ...]} indented by two spaces, ending in '\n'; a path that a level did not get is
// left out. Texts as UTF-8 of their characters.
std::string IndexJsonText(const std::string& archiveFileName,
                          const std::vector<IndexLevel>& levels);

}  // namespace kelvarn
