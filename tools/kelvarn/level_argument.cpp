// Level arguments: a level name or a 0-based index, and the message that lists the
// levels when neither matches.
#include "tools/kelvarn/level_argument.h"

#include <climits>

#include "archive/dat_entry.h"
#include "archive/level_reference.h"
#include "platform/process.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

// At most this many level names are listed in a message; the index range covers the rest.
constexpr size_t kListedLevels = 10;

// The first kListedLevels level names of the archive and the number of all its levels.
std::string LevelsInWords(const std::vector<Text>& listed, int64_t count) {
    if (count == 0) return "it holds no levels";
    std::string names;
    for (size_t i = 0; i < listed.size(); ++i) {
        if (i > 0) names += static_cast<int64_t>(i) + 1 == count ? " and " : ", ";
        names += Utf8FromText(listed[i]);
    }
    if (count > static_cast<int64_t>(kListedLevels))
        names += " and " + std::to_string(count - static_cast<int64_t>(kListedLevels)) + " more";
    const std::string last = std::to_string(count - 1);
    return (count == 1 ? "its level is " : "its levels are ") + names +
           (count == 1 ? ", or index 0" : ", or an index from 0 to " + last);
}

}  // namespace

std::optional<LevelChoice> LevelArgument(const std::string& archive, const std::string& text) {
    if (!IsRegularFile(ArgText(archive))) {
        Fail("cannot open archive " + archive);
        return std::nullopt;
    }
    const LevelReference reference(text);
    // The archive's levels as far as the walk has come (the first few names and their
    // count); the walk ends at the first level of that name, or reaches the end of the
    // archive (or a damaged header) otherwise.
    std::vector<Text> listed;
    int64_t count = 0;
    std::optional<LevelChoice> byName, byIndex;
    try {
        WalkDatDirectory(ArgText(archive), TypeCode(DatType::MapInfo), [&](const DatHeader& h) {
            const int64_t index = count++;
            const Text name(h.name, h.name + h.nameLength);
            if (listed.size() < kListedLevels) listed.push_back(name);
            if (index <= INT_MAX && reference.Names(name))
                byName = LevelChoice{static_cast<int>(index), name};
            if (reference.Indexes(index)) byIndex = LevelChoice{static_cast<int>(index), name};
            return !byName;
        });
    } catch (const TDatDamageException&) {
        // A level found by its index before the damage is the level asked for: only a
        // level of that name behind the damage could have taken its place.
        if (!byIndex) throw;
    }
    if (byName) return byName;
    if (!byIndex) Fail("no level " + text + " in " + archive + ": " + LevelsInWords(listed, count));
    return byIndex;
}

}  // namespace kelvarn::tool
