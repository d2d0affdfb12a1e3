// The requester's file filter text "Group name:EXT" and the match of file names against
// it in any letter case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "archive/text.h"

namespace kelvarn {

struct FileFilter {
    std::string name;                     // UTF-8, shown in the requester
    std::vector<std::string> extensions;  // UTF-8 without the dot; empty: every file
};

// Splits at the last ':' into the group name and the extensions, which may be several,
// separated by ';' (empty ones and "*" dropped). Without a ':' the whole text is the name
// and every file is listed.
FileFilter ParseFileFilter(const Text& filter);

// Whether the file name ends in '.' and one of the extensions, ASCII letters in any
// case. A filter without extensions matches every name.
bool FilterMatches(const FileFilter& filter, std::string_view fileName);

}  // namespace kelvarn
