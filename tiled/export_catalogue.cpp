// The levels, tile sets and sprites of an archive directory and their file-name stems.
#include "tiled/export_catalogue.h"

#include "archive/dat_entry.h"
#include "archive/safe_names.h"

namespace kelvarn {

// The flag and sprite tile sets lie in the same folder as the archive's own sets, so their stems
// are reserved before Add claims any other.
CatalogueBuilder::CatalogueBuilder() {
    tilesetStems_.Reserve(kFlagsStem);
    tilesetStems_.Reserve(kSpritesStem);
}

void CatalogueBuilder::Add(uint16_t type, const Text& name) {
    ExportCatalogue& catalogue = catalogue_;
    switch (type) {
        case TypeCode(DatType::MapInfo):
            if (catalogue.levels.size() < kMaxListedLevels)
                catalogue.levels.push_back({name, levelStems_.Claim(name)});
            ++catalogue.levelCount;
            break;
        case TypeCode(DatType::BackgroundTiles):
        case TypeCode(DatType::ForegroundTiles):
        case TypeCode(DatType::BonusTiles): {
            const Text key = DatEntryKey(name);
            // A repeated type and key is passed over before Claim runs, so it takes no stem. The
            // same name may still stand once under each of the three types, and all three draw
            // their stems from one set because they share a folder.
            if (!catalogue.tilesets.count({type, key}))
                catalogue.tilesets[{type, key}] = {name, tilesetStems_.Claim(name)};
            break;
        }
        case TypeCode(DatType::Sprite): {
            const Text key = DatEntryKey(name);
            if (!catalogue.spriteIndex.count(key)) {
                // The size is read before the push_back and so is the new entry's index: with two
                // sprites listed, the third gets 2.
                catalogue.spriteIndex[key] = catalogue.sprites.size();
                catalogue.sprites.push_back({name, spriteStems_.Claim(name)});
            }
            break;
        }
        default:
            break;
    }
}

ExportCatalogue CatalogueOf(const std::vector<DatFileEntryPtr>& directory) {
    CatalogueBuilder builder;
    for (const DatFileEntryPtr& entry : directory) builder.Add(entry->FType, entry->FFileName);
    return builder.Take();
}

}  // namespace kelvarn
