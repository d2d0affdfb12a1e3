// What the entries of a name are, for the message of a lookup whose type found none.
#pragma once

#include <string>

namespace kelvarn::tool {

// "; NAME is a tile set of type 3" (a sprite of type 64, an entry of type 0 (map info))
// for the one type the archive's entries of the name have (names compared as the
// lookups compare them), "; NAME has the types 0, 1 and 2" for several; empty when the
// archive has no entry of the name or cannot be read. A broken chain of headers ends the
// walk there. The empty name is shown as "".
std::string EntryTypesNote(const std::string& archive, const std::string& name);

}  // namespace kelvarn::tool
