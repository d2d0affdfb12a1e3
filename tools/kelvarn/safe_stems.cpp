// Safe file-name stems for `extract --all`.
#include "tools/kelvarn/safe_stems.h"

namespace kelvarn {

namespace {

std::string Folded(std::string_view stem) {
    std::string f(stem);
    for (char& c : f)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return f;
}

}  // namespace

std::string SafeFileStem(const Text& name) {
    std::string stem;
    // Each character of the name adds exactly one to the stem, so the 64 limit also bounds how
    // much of the name is read.
    for (size_t i = 0; i < name.size() && stem.size() < 64; ++i) {
        const char16_t c = name[i];
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                           (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
        // A dot needs a non-dot before it and another character of the name after it, so "a..b."
        // gives "a._b_".
        const bool innerDot =
            c == u'.' && !stem.empty() && stem.back() != '.' && i + 1 < name.size();
        stem += plain || innerDot ? static_cast<char>(c) : '_';
    }
    return stem.empty() ? "_" : stem;
}

void SafeNameSet::Reserve(std::string_view stem) {
    folded_.insert(Folded(stem));
}

std::string SafeNameSet::Claim(const Text& name) {
    const std::string stem = SafeFileStem(name);
    std::string candidate = stem;
    // Each suffix goes on the original stem, never on an earlier candidate. With "Map" taken,
    // "MAP" becomes "MAP-2", keeping its own letter case.
    for (int n = 2; folded_.count(Folded(candidate)); ++n)
        candidate = stem + "-" + std::to_string(n);
    folded_.insert(Folded(candidate));
    return candidate;
}

}  // namespace kelvarn
