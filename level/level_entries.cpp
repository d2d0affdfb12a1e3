// The two walks that find the entries of many levels.
#include "level/level_entries.h"

#include "level/level_map.h"

namespace kelvarn {

// Queues the four entries stored under each level's own name and finds them together, then reads
// every map info that turned up to learn its sprite list's name, which the second Find fetches.
std::unique_ptr<SelectedEntries> FindLevelEntries(const StreamSource& archive,
                                                  const std::vector<Text>& levels,
                                                  const std::atomic<bool>* cancel) {
    auto entries = std::make_unique<SelectedEntries>(archive);
    for (const Text& name : levels)
        for (DatType type : {DatType::MapInfo, DatType::BackgroundPlane, DatType::ForegroundPlane,
                             DatType::Actors})
            entries->Want(name, TypeCode(type));
    entries->Find(cancel);
    for (const Text& name : levels) {
        if (MemoryStreamPtr info = entries->Open(name, TypeCode(DatType::MapInfo))) {
            TQuarlMap map;
            ReadMapInfo(map, info);
            info->Close();
            // Only the map info tells lvlfile, so this request cannot join the first Find.
            entries->Want(map.lvlfile, TypeCode(DatType::SpriteNames));
        }
    }
    entries->Find(cancel);
    return entries;
}

}  // namespace kelvarn
