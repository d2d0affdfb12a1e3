// The levels, tile sets and sprites of an archive directory and their file-name stems.
#include "tiled/export_catalogue.h"

#include "archive/dat_entry.h"
#include "archive/safe_names.h"

namespace kelvarn {

ExportCatalogue CatalogueOf(const std::vector<DatFileEntryPtr>& directory) {
    ExportCatalogue catalogue;
    SafeNameSet levelStems, tilesetStems, spriteStems;
    tilesetStems.Reserve(kFlagsStem);
    tilesetStems.Reserve(kSpritesStem);
    for (const DatFileEntryPtr& entry : directory) {
        const Text key = DatEntryKey(entry->FFileName);
        switch (entry->FType) {
            case TypeCode(DatType::MapInfo):
                catalogue.levels.push_back({entry->FFileName, levelStems.Claim(entry->FFileName)});
                break;
            case TypeCode(DatType::BackgroundTiles):
            case TypeCode(DatType::ForegroundTiles):
            case TypeCode(DatType::BonusTiles):
                if (!catalogue.tilesets.count({entry->FType, key}))
                    catalogue.tilesets[{entry->FType, key}] = {
                        entry->FFileName, tilesetStems.Claim(entry->FFileName)};
                break;
            case TypeCode(DatType::Sprite):
                if (!catalogue.spriteIndex.count(key)) {
                    catalogue.spriteIndex[key] = catalogue.sprites.size();
                    catalogue.sprites.push_back(
                        {entry->FFileName, spriteStems.Claim(entry->FFileName)});
                }
                break;
            default:
                break;
        }
    }
    return catalogue;
}

}  // namespace kelvarn
