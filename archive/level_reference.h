// The one rule by which a level is named on a command line (the kelvarn tool's level
// arguments, the viewer's --level): a level name first, else a 0-based index.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/text.h"

namespace kelvarn {

// A decimal or 0x-hexadecimal integer (optionally negative); nullopt when it is not one.
std::optional<int64_t> ParseNumber(std::string_view text);

// An entry or level name as typed: its UTF-8 decoded when it is valid UTF-8 (so that the
// names the tool prints can be given back as they are), otherwise its bytes as characters.
Text EntryNameArgument(const std::string& arg);

// A level as typed: it names the levels whose map info entry name equals it when both
// are compared as entry names are looked up (blanks around them and letter case ignored),
// and gives the index it reads as in decimal or 0x hexadecimal, from 0. A name wins over
// an index: the level is the first one it names, else the one at its index.
class LevelReference {
public:
    explicit LevelReference(const std::string& typed);
    bool Names(const Text& levelName) const;
    bool Indexes(int64_t index) const { return number_ && *number_ == index; }

private:
    Text key_;
    std::optional<int64_t> number_;
};

// Among the level names in order: the position of the first one the reference names,
// else its index when it lies among them; nullopt otherwise.
std::optional<size_t> FindLevel(const LevelReference& reference, const std::vector<Text>& names);

}  // namespace kelvarn
