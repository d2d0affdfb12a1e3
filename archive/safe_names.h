// File names made of entry names: safe on every common file system, and kept distinct
// within one folder even where letter case does not count.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "archive/text.h"

namespace kelvarn {

// A file-name stem (no extension) for an entry name, in ASCII: letters, digits, '-' and
// '_' are kept, and a '.' that is neither first, last nor after another '.'; every other
// character (separators, blanks, control bytes, codes above 127, characters that Windows
// forbids) becomes '_'. An empty result becomes "_", and a stem that Windows reserves for
// a device (CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9, also before a '.') gets a leading
// '_'. At most kMaxSafeStemLength characters. So a stem never names a folder above, never
// holds a separator and never starts with '.'.
std::string SafeFileStem(const Text& name);

constexpr size_t kMaxSafeStemLength = 64;

// The stems handed out for one folder. Stems are compared with the letters a-z folded
// to capitals, so two names that differ only in letter case never share a file.
class SafeNameSet {
public:
    // Marks a stem as taken, e.g. the folder's own fixed files ("index", "sprites").
    void Reserve(std::string_view stem);
    // SafeFileStem(name), or when that is taken the first of "STEM-2", "STEM-3", ... that
    // is free; the stem returned is taken from then on. Equal calls in the same order
    // give equal stems. Constant time per call on average: each stem keeps the number
    // its search goes on from, since every stem below it is taken already.
    std::string Claim(const Text& name);

private:
    bool Taken(const std::string& folded) const;

    std::unordered_set<std::string> folded_;
    std::unordered_map<std::string, int> nextNumber_;  // folded stem -> next N to try
};

}  // namespace kelvarn
