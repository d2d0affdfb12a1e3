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

// The early return for an empty list also protects the size() - 1 below, which would wrap around.
std::string LevelsInWords(const std::vector<DatFileEntryPtr>& levels) {
    if (levels.empty()) return "it holds no levels";
    std::string names;
    for (size_t i = 0; i < levels.size() && i < kListedLevels; ++i) {
        // The word "and" comes only before the archive's last level: three levels read "A, B and
        // C". With 12 the loop stops after ten names joined by commas, and " and 2 more" follows.
        if (i > 0) names += i + 1 == levels.size() ? " and " : ", ";
        names += Utf8FromText(levels[i]->FFileName);
    }
    if (levels.size() > kListedLevels)
        names += " and " + std::to_string(levels.size() - kListedLevels) + " more";
    const std::string last = std::to_string(levels.size() - 1);
    return (levels.size() == 1 ? "its level is " : "its levels are ") + names +
           (levels.size() == 1 ? ", or index 0" : ", or an index from 0 to " + last);
}

}  // namespace

std::optional<LevelChoice> FindLevel(const std::vector<DatFileEntryPtr>& levels,
                                     const std::string& text) {
    // Names are tried before indexes, so a level named "3" wins over the level at index 3. Among
    // levels of the same name the first is taken; a later one can still be reached by its index.
    const Text key = DatEntryKey(EntryNameArgument(text));
    for (size_t i = 0; i < levels.size(); ++i)
        if (DatEntryKey(levels[i]->FFileName) == key)
            return LevelChoice{static_cast<int>(i), levels[i]->FFileName};
    const std::optional<int64_t> index = ParseNumber(text);
    // The range is checked on the 64-bit value before the casts, so a huge number cannot be cut
    // down to a valid index.
    if (index && *index >= 0 && *index < static_cast<int64_t>(levels.size()))
        return LevelChoice{static_cast<int>(*index), levels[size_t(*index)]->FFileName};
    return std::nullopt;
}

std::optional<LevelChoice> LevelArgument(const std::string& archive, const std::string& text) {
    if (!IsRegularFile(ArgText(archive))) {
        Fail("cannot open archive " + archive);
        return std::nullopt;
    }
    // Only map info entries are read, so an index counts levels and not all entries of the
    // archive.
    const std::vector<DatFileEntryPtr> levels =
        ReadDatDirectory(ArgText(archive), TypeCode(DatType::MapInfo));
    std::optional<LevelChoice> level = FindLevel(levels, text);
    if (!level) Fail("no level " + text + " in " + archive + ": " + LevelsInWords(levels));
    return level;
}

}  // namespace kelvarn::tool
