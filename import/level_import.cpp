// A level's map against the level: loading it, telling the map's tile sets apart, the
// export's view of the level, and the planes and actors that change.
#include "import/level_import.h"

#include <unordered_map>

#include "archive/dat_entry.h"
#include "archive/dat_index.h"
#include "archive/memory_stream.h"
#include "graphics/sprite.h"
#include "graphics/tile_set.h"
#include "import/actor_import.h"
#include "import/level_resize.h"
#include "import/plane_import.h"
#include "level/level_map.h"
#include "tiled/export_catalogue.h"
#include "tiled/level_tiled_map.h"

namespace kelvarn {

namespace {

// One directory entry for each raw entry, in the archive's order and with duplicates kept.
// LevelOfMapStem and ImportLevel both build their catalogue from it, so a stem means the same
// level or tile set in both.
std::vector<DatFileEntryPtr> Directory(const RawArchive& raw) {
    std::vector<DatFileEntryPtr> directory;
    for (const RawEntry& entry : raw.entries)
        directory.push_back(std::make_shared<TDatFileEntry>(entry.header));
    return directory;
}

// What RecogniseMapSets needs to tell the map's references apart: the level's own file for each
// kind, the tile count of each kind, and the files of the other tile sets. A tile set that the
// catalogue does not list leaves its kind's file name empty, and no reference is then matched to
// that kind.
LevelSetNames SetNames(const ExportCatalogue& catalogue, const TQuarlMap& level) {
    LevelSetNames names;
    // In the order of the first three MapSetKind values, since k indexes names.files as well.
    const std::pair<uint16_t, const Text*> own[3] = {
        {TypeCode(DatType::BackgroundTiles), &level.bgtile},
        {TypeCode(DatType::ForegroundTiles), &level.fgtile},
        {TypeCode(DatType::BonusTiles), &level.bonustile}};
    for (int k = 0; k < 3; ++k) {
        auto it = catalogue.tilesets.find({own[k].first, DatEntryKey(*own[k].second)});
        if (it != catalogue.tilesets.end()) names.files[k] = it->second.stem + ".tsx";
    }
    names.files[static_cast<int>(MapSetKind::Flags)] = std::string(kFlagsStem) + ".tsx";
    names.files[static_cast<int>(MapSetKind::Sprites)] = std::string(kSpritesStem) + ".tsx";
    // The sprite set has one tile for each catalogue sprite, so a sprite tile's id is an index
    // into catalogue.sprites; the shape lookup in ImportLevel relies on that.
    const int counts[kMapSetKinds] = {kBgTileFrames, kFgTileFrames, kBonusTileFrames,
                                      kFlagTileCount, static_cast<int>(catalogue.sprites.size())};
    for (int k = 0; k < kMapSetKinds; ++k) names.tileCounts[k] = counts[k];
    // The level's own files are told by file name and left out of foreign, because a name in
    // foreign makes RecogniseMapSets refuse the map.
    for (const auto& [key, entry] : catalogue.tilesets) {
        const std::string file = entry.stem + ".tsx";
        if (file != names.files[0] && file != names.files[1] && file != names.files[2])
            names.foreign.push_back(file);
    }
    return names;
}

// The export's view of level with the kinds of sets that the map has.
std::pair<TiledMap, std::vector<MapSet>> ShownLevel(const TQuarlMap& level,
                                                    const std::vector<MapSet>& mapSets) {
    LevelTileSources sources;
    // Indexed by MapSetKind, like counts. A kind that the map does not use keeps its default
    // source and a count of 0.
    MapTileset* slots[kMapSetKinds] = {&sources.background, &sources.foreground, &sources.bonus,
                                       &sources.flags, &sources.sprites};
    int counts[kMapSetKinds] = {};
    for (const MapSet& set : mapSets) {
        const int k = static_cast<int>(set.kind);
        *slots[k] = {MapSetKindName(set.kind), set.tileCount};
        counts[k] = set.tileCount;
    }
    TiledMap shown = TiledMapOfLevel(level, sources);
    std::vector<MapSet> sets;
    // The sources given above are the bare kind names, so comparing a reference's source with them
    // gives its kind back. The sets come out in the order of the view's references.
    for (const TiledTilesetRef& ref : shown.tilesets)
        for (int k = 0; k < kMapSetKinds; ++k)
            if (ref.source == MapSetKindName(MapSetKind(k)))
                sets.push_back({ref.firstGid, MapSetKind(k), counts[k], ref.source});
    return {std::move(shown), std::move(sets)};
}

// The first layer of that name, or null. The pointer points into layers and lasts as long as that
// vector is left alone.
const TiledTileLayer* LayerNamed(const std::vector<TiledTileLayer>& layers,
                                 const std::string& name) {
    for (const TiledTileLayer& layer : layers)
        if (layer.name == name) return &layer;
    return nullptr;
}

// The tiles of one layer; error names the first cell that shows no tile of the sets.
bool Tiles(const TiledTileLayer& layer, const std::vector<MapSet>& sets, int width,
           std::vector<std::optional<MapTile>>& tiles, std::string& error) {
    tiles.resize(layer.gids.size());
    for (size_t i = 0; i < layer.gids.size(); ++i) {
        const uint32_t gid = layer.gids[i];
        std::string why;
        // Tiled keeps the flip and rotation flags in the high bits of the gid, so they are tested
        // before the lookup, which would otherwise take them as part of the tile number.
        if (gid & kTiledFlipBits)
            why = "a flipped or rotated tile, which a cell cannot show";
        else
            tiles[i] = TileOfGid(sets, gid, why);
        // Only a text in why refuses the cell; a tile left empty without one is accepted as it is.
        if (!why.empty()) {
            // Cells are counted from 0, row by row: with a width of 40, index 85 is cell (5, 2).
            error = layer.name + " layer, cell (" + std::to_string(i % static_cast<size_t>(width)) +
                    ", " + std::to_string(i / static_cast<size_t>(width)) + "): " + why;
            return false;
        }
    }
    return true;
}

// Reads the three tile layers in a fixed order and stops at the first that is missing or holds a
// refused cell. After a false return, tiles may be partly filled and only error counts.
bool LayerTilesOf(const std::vector<TiledTileLayer>& layers, const std::vector<MapSet>& sets,
                  int width, LayerTiles& tiles, std::string& error) {
    const char* names[3] = {"background", "foreground", "flags"};
    std::vector<std::optional<MapTile>>* into[3] = {&tiles.background, &tiles.foreground,
                                                    &tiles.flags};
    for (int i = 0; i < 3; ++i) {
        const TiledTileLayer* layer = LayerNamed(layers, names[i]);
        if (!layer) {
            error = std::string("the map has no tile layer '") + names[i] + "'";
            return false;
        }
        if (!Tiles(*layer, sets, width, *into[i], error)) return false;
    }
    return true;
}

// Whether the map's tile layers hold the tile numbers of the export's view of the level
// under sets of the same first gids, kinds and sizes: every cell then shows the tile it
// shows in that view, and the planes stay as they are. (The view's numbers all lie in its
// sets, so its tiles are read without a refusal.)
bool SameCells(const TiledMap& map, const std::vector<MapSet>& sets, const TiledMap& shown,
               const std::vector<MapSet>& shownSets) {
    if (sets.size() != shownSets.size()) return false;
    for (size_t i = 0; i < sets.size(); ++i)
        if (sets[i].firstGid != shownSets[i].firstGid || sets[i].kind != shownSets[i].kind ||
            sets[i].tileCount != shownSets[i].tileCount)
            return false;
    // The comparison covers the length of the layers too. A layer missing from the map gives
    // false, which sends ImportLevel on to LayerTilesOf, where the missing layer is named in the
    // error.
    for (const char* name : {"background", "foreground", "flags"}) {
        const TiledTileLayer* layer = LayerNamed(map.layers, name);
        const TiledTileLayer* view = LayerNamed(shown.layers, name);
        if (!layer || !view || layer->gids != view->gids) return false;
    }
    return true;
}

}  // namespace

// The stem is compared exactly, with upper and lower case distinct, and the first level that has
// it is taken.
std::optional<Text> LevelOfMapStem(const RawArchive& raw, const std::string& stem) {
    const ExportCatalogue catalogue = CatalogueOf(Directory(raw));
    for (const CatalogueEntry& level : catalogue.levels)
        if (level.stem == stem) return level.name;
    return std::nullopt;
}

// Loads the level, resizes it if the map has another size, recognises the tile sets, and compares
// the map with the export's view of the level before planes and actors are imported. Entries are
// read through a DatIndex over the archive's bytes, while the result is keyed by index in raw, so
// both must come from the same archive. The caller must check error first: contents can already
// hold one entry when a later one is refused.
LevelImport ImportLevel(const Bytes& archive, const RawArchive& raw, const Text& name,
                        const TiledMap& map) {
    LevelImport result;
    MemoryStreamPtr stream = CreateMemoryStream(static_cast<int>(archive.size()));
    if (!archive.empty()) stream->Write(archive.data(), static_cast<int>(archive.size()));
    stream->Seek(0);
    const DatIndex entries{StreamSource(stream)};
    // Collects into result.warnings for the whole call, so warnings from decoding sprites further
    // down arrive there as well as those from loading the level.
    WarningCollector warnings(result.warnings);
    const QuarlMapPtr level = LoadLevelMap(entries, name, warnings);
    const std::string levelName = Utf8FromText(name);
    if (!level) {
        result.error = "the archive holds no level " + levelName;
        return result;
    }
    // This order (background, foreground, actors) is shared by originals, stored, contents and
    // what below.
    const DatType types[3] = {DatType::BackgroundPlane, DatType::ForegroundPlane, DatType::Actors};
    // An entry that cannot be opened leaves its content empty, and ResizeLevel keeps an empty
    // plane content empty.
    Bytes originals[3];
    for (int i = 0; i < 3; ++i)
        if (MemoryStreamPtr entry = entries.Open(name, TypeCode(types[i])))
            originals[i].assign(entry->Data(), entry->Data() + entry->Size());
    // What the entries hold, against which the new contents are compared.
    const Bytes stored[3] = {originals[0], originals[1], originals[2]};
    // This has to come before ShownLevel, so that the view has the map's size and the layers match
    // cell for cell. It rewrites originals but not stored, so a resized plane counts as changed
    // even if no cell was edited: from 40 x 25 to 50 x 25 the background content grows from 2008
    // to 2508 bytes.
    if (map.width != level->Width || map.height != level->Height) {
        result.error = ResizeLevel(*level, originals[0], originals[1], map.width, map.height);
        if (!result.error.empty()) return result;
    }
    if (map.tileWidth != kTileSize || map.tileHeight != kTileSize) {
        result.error = "the map's tiles are " + std::to_string(map.tileWidth) + " x " +
                       std::to_string(map.tileHeight) + " pixels; a level's are 16 x 16";
        return result;
    }
    // With several object layers named actors, the first one is used.
    const TiledObjectLayer* actors = nullptr;
    for (const TiledObjectLayer& layer : map.objectLayers)
        if (!actors && layer.name == "actors") actors = &layer;
    if (!actors) {
        result.error = "the map has no object layer 'actors'";
        return result;
    }

    const ExportCatalogue catalogue = CatalogueOf(Directory(raw));
    MapSetRecognition recognised =
        RecogniseMapSets(map.tilesets, SetNames(catalogue, *level), levelName);
    if (!recognised.error.empty()) {
        result.error = recognised.error;
        return result;
    }
    // The view is built with the set sizes recognised in the map, so that an unedited export can
    // have the same gids as the view and pass SameCells.
    const auto [shownMap, shownSets] = ShownLevel(*level, recognised.sets);
    // The result when the cells are the same: the contents as they are, already laid out again
    // after a resize, and no changed cells.
    PlaneImport planes{originals[0], originals[1], 0, ""};
    if (!SameCells(map, recognised.sets, shownMap, shownSets)) {
        // The same tile can have different gids in the two maps when their first gids differ, so
        // each map's gids are turned into tiles with its own sets before ImportPlanes compares
        // them.
        LayerTiles shown, edited;
        if (!LayerTilesOf(shownMap.layers, shownSets, level->Width, shown, result.error) ||
            !LayerTilesOf(map.layers, recognised.sets, level->Width, edited, result.error))
            return result;
        planes = ImportPlanes(*level, originals[0], originals[1], shown, edited);
        if (!planes.error.empty()) {
            result.error = planes.error;
            return result;
        }
    }

    // Shapes already looked up, by sprite id. A sprite that gave no pixels is kept as an empty
    // value, so it is not decoded again, nor its warnings repeated, for each actor that uses it.
    std::unordered_map<int, std::optional<SpriteShape>> shapes;
    const SpriteShapes sprites = [&](int id) -> std::optional<SpriteShape> {
        // The id comes from the map and may lie outside the catalogue, so it is checked before it
        // is used as an index.
        if (id < 0 || static_cast<size_t>(id) >= catalogue.sprites.size()) return std::nullopt;
        auto known = shapes.find(id);
        if (known != shapes.end()) return known->second;
        const Text& spriteName = catalogue.sprites[static_cast<size_t>(id)].name;
        std::optional<SpriteShape> shape;
        const DecodedSprite sprite = DecodeSprite(entries, spriteName, 0, warnings);
        if (sprite.pixels)
            shape =
                SpriteShape{spriteName, -sprite.offsetX, -sprite.offsetY, sprite.pixels->Height()};
        shapes[id] = shape;
        return shape;
    };
    ActorImport actorList = ImportActors(*level, originals[2], *actors, recognised.sets, sprites);
    if (!actorList.error.empty()) {
        result.error = actorList.error;
        return result;
    }

    const Bytes* contents[3] = {&planes.background, &planes.foreground, &actorList.content};
    for (int i = 0; i < 3; ++i) {
        // Compared with stored and not with originals, which a resize has already changed. An
        // absent entry whose content stays empty is equal here and needs no place in raw.
        if (*contents[i] == stored[i]) continue;
        // The DatIndex can open an entry that raw has no index for; without an index there is
        // nowhere to put the new content, so the change is refused.
        const std::optional<size_t> index = FindEntry(raw, name, TypeCode(types[i]));
        if (!index) {
            static const char* const what[3] = {"background plane (type 1)",
                                                "foreground plane (type 2)", "actor list (type 7)"};
            result.error = "the map changes level " + levelName + "'s " + what[i] +
                           ", which the archive does not hold whole";
            return result;
        }
        result.contents[*index] = *contents[i];
    }
    // Set only when the map is taken. After a resize with no other edit, changedCells is 0
    // although contents holds the planes.
    result.changedCells = planes.changedCells;
    result.changedActors = actorList.changedActors;
    return result;
}

}  // namespace kelvarn
