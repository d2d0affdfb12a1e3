// Level arguments: a level name or a 0-based index, and the message that lists the
// levels when neither matches.
#include "tools/kelvarn/level_argument.h"

#include "archive/dat_entry.h"
#include "platform/process.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

// At most this many level names are listed in a message; the index range covers the rest.
constexpr size_t kListedLevels = 10;

std::string LevelsInWords(const std::vector<Text>& levels) {
    if (levels.empty()) return "it holds no levels";
    std::string names;
    for (size_t i = 0; i < levels.size() && i < kListedLevels; ++i) {
        if (i > 0) names += i + 1 == levels.size() ? " and " : ", ";
        names += Utf8FromText(levels[i]);
    }
    if (levels.size() > kListedLevels)
        names += " and " + std::to_string(levels.size() - kListedLevels) + " more";
    const std::string last = std::to_string(levels.size() - 1);
    return (levels.size() == 1 ? "its level is " : "its levels are ") + names +
           (levels.size() == 1 ? ", or index 0" : ", or an index from 0 to " + last);
}

}  // namespace

std::optional<LevelChoice> LevelArgument(const std::string& archive, const std::string& text) {
    if (!IsRegularFile(ArgText(archive))) {
        Fail("cannot open archive " + archive);
        return std::nullopt;
    }
    const Text key = DatEntryKey(EntryNameArgument(text));
    const std::optional<int64_t> number = ParseNumber(text);
    // The archive's levels as far as the walk has come; the walk ends at the first level
    // of that name, or reaches the end of the archive (or a damaged header) otherwise.
    std::vector<Text> levels;
    std::optional<LevelChoice> byName, byIndex;
    try {
        WalkDatDirectory(ArgText(archive), TypeCode(DatType::MapInfo), [&](const DatHeader& h) {
            const int index = static_cast<int>(levels.size());
            levels.emplace_back(h.name, h.name + h.nameLength);
            if (DatEntryKey(levels.back()) == key) byName = LevelChoice{index, levels.back()};
            if (number && *number == index) byIndex = LevelChoice{index, levels.back()};
            return !byName;
        });
    } catch (const TDatDamageException&) {
        // A level found by its index before the damage is the level asked for: only a
        // level of that name behind the damage could have taken its place.
        if (!byIndex) throw;
    }
    if (byName) return byName;
    if (!byIndex) Fail("no level " + text + " in " + archive + ": " + LevelsInWords(levels));
    return byIndex;
}

}  // namespace kelvarn::tool
