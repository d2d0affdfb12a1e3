// Safe file-name stems and their per-folder uniqueness.
#include "archive/safe_names.h"

#include <array>

namespace kelvarn {

namespace {

// Turns entry names into file-name stems and keeps them distinct within one folder. SafeFileStem
// maps a name character by character into plain ASCII, and SafeNameSet::Claim adds a number when
// the result is already taken. The set holds only folded spellings, so each lookup and insertion
// must go through Folded first, while callers get the stem in its own letter case.
char Fold(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Folded(std::string_view stem) {
    std::string folded(stem);
    for (char& c : folded) c = Fold(c);
    return folded;
}

bool KeptAsIs(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'-' || c == u'_';
}

// Device names that Windows reserves in every folder, whatever follows after a dot.
bool ReservedDevice(std::string_view stem) {
    // Without a dot, find gives npos and substr takes the whole stem; "con.map" is compared as
    // "CON".
    const std::string base = Folded(stem.substr(0, stem.find('.')));
    static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
    for (std::string_view name : kPlain)
        if (base == name) return true;
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
           base[3] >= '0' && base[3] <= '9';
}

}  // namespace

std::string SafeFileStem(const Text& name) {
    std::string stem;
    // Cutting first makes the last kept character count as the end, so a dot there becomes '_'.
    const size_t length = std::min(name.size(), kMaxSafeStemLength);
    for (size_t i = 0; i < length; ++i) {
        const char16_t c = name[i];
        if (KeptAsIs(c))
            stem += static_cast<char>(c);
        else if (c == u'.' && i > 0 && i + 1 < length && name[i - 1] != u'.')
            stem += '.';
        else
            stem += '_';
    }
    if (stem.empty()) stem = "_";
    if (ReservedDevice(stem)) stem.insert(0, "_");
    if (stem.size() > kMaxSafeStemLength) stem.resize(kMaxSafeStemLength);
    return stem;
}

void SafeNameSet::Reserve(std::string_view stem) {
    folded_.insert(Folded(stem));
}

bool SafeNameSet::Taken(const std::string& folded) const {
    return folded_.count(folded) != 0;
}

std::string SafeNameSet::Claim(const Text& name) {
    const std::string stem = SafeFileStem(name);
    const std::string folded = Folded(stem);
    if (!Taken(folded)) {
        folded_.insert(folded);
        return stem;
    }
    // Stems are only ever added, so "STEM-2" up to the number kept are all taken.
    int& n = nextNumber_.try_emplace(folded, 2).first->second;
    while (Taken(folded + "-" + std::to_string(n))) ++n;
    // After "Map", a claim of "MAP" returns "MAP-2" and leaves 3 as the next number; had "map-3"
    // been claimed by itself, the loop would pass on to 4.
    const std::string suffix = "-" + std::to_string(n++);
    folded_.insert(folded + suffix);
    return stem + suffix;
}

}  // namespace kelvarn
