// Safe file-name stems for the files that `extract --all` writes: ASCII letters, digits,
// '-', '_' and inner single dots; letter-case twins kept apart.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "archive/text.h"

namespace kelvarn {

// Every other character becomes '_'; an empty stem becomes "_". Never a separator, never
// a leading '.', at most 64 characters.
std::string SafeFileStem(const Text& name);

// The stems handed out for one folder, compared with a-z folded to capitals.
class SafeNameSet {
public:
    void Reserve(std::string_view stem);
    // SafeFileStem(name), or the first free "STEM-2", "STEM-3", ...; taken from then on.
    std::string Claim(const Text& name);

private:
    std::unordered_set<std::string> folded_;
};

}  // namespace kelvarn
