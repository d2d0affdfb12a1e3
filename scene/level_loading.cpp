// Loading one whole level: map, tile sets, actor sprites, each step logged.
#include "scene/level_loading.h"

#include "archive/dat_index.h"
#include "graphics/sprite.h"
#include "graphics/tile_set.h"

namespace kelvarn {

namespace {

// Builds a LoadedLevel in a fixed order: the map comes first, because it names the tile sets and
// lists the actors whose sprites follow. Each step opens its log line before the work and closes
// it with the outcome, so an exception leaves the failing step as the unfinished last line. A
// missing map ends the load, while a missing tile set or sprite leaves a null image and the load
// goes on. A null log is accepted throughout.
void Write(LevelLoadLog* log, const Text& text) {
    if (log) log->Write(text);
}
void WriteLine(LevelLoadLog* log, const Text& text) {
    if (log) log->WriteLine(text);
}
void WriteOutcome(LevelLoadLog* log, bool ok) {
    WriteLine(log, ok ? u"done" : u"error");
}

// One tile-set step: its log line and the drawable image cut into 16 x 16 frames.
ImagePtr LoadTiles(const DatEntrySource& archive, const Text& what, const Text& name, uint16_t type,
                   int frames, LevelLoadLog* log, uint32_t imageFlags, MessageSink& warnings) {
    Write(log, u"loading " + what + u" tiles from " + name + u"... ");
    ImagePtr tiles = CreateImage(LoadTileSet(archive, name, type, warnings), kTileSize, kTileSize,
                                 0, frames, imageFlags);
    WriteOutcome(log, tiles != nullptr);
    return tiles;
}

}  // namespace

const ImagePtr& LoadedLevel::SpriteOf(size_t index) const {
    // Static, so that the returned reference stays valid when the index is past the end of
    // sprites.
    static const ImagePtr kNone;
    return index < sprites.size() ? sprites[index] : kNone;
}

LoadedLevel LoadLevel(const StreamSource& archive, const Text& levelName, LevelLoadLog* log,
                      uint32_t imageFlags, MessageSink& warnings, MapDamage mapDamage) {
    // The local index serves every lookup of the load and lives until the other overload returns.
    const DatIndex index(archive);
    return LoadLevel(index, levelName, log, imageFlags, warnings, mapDamage);
}

LoadedLevel LoadLevel(const DatEntrySource& archive, const Text& levelName, LevelLoadLog* log,
                      uint32_t imageFlags, MessageSink& warnings, MapDamage mapDamage) {
    LoadedLevel level;
    Write(log, u"loading level file " + levelName + u"... ");
    try {
        level.map = LoadLevelMap(archive, levelName, warnings);
    } catch (const TStreamException&) {
        // Otherwise the exception ends here with level.map still null, which the lines below treat
        // like a missing map.
        if (mapDamage == MapDamage::Raise) throw;
    }
    WriteOutcome(log, level.map != nullptr);
    if (!level.map) return level;

    const TQuarlMap& map = *level.map;
    level.bgTiles =
        LoadTiles(archive, u"background", map.bgtile, 3, kBgTileFrames, log, imageFlags, warnings);
    level.fgTiles =
        LoadTiles(archive, u"foreground", map.fgtile, 4, kFgTileFrames, log, imageFlags, warnings);
    level.bonusTiles =
        LoadTiles(archive, u"bonus", map.bonustile, 5, kBonusTileFrames, log, imageFlags, warnings);

    // Every actor decodes its own image, also when another actor names the same entry.
    Write(log, u"loading actor sprites... ");
    level.sprites.reserve(map.Actors.size());
    // An empty slot still adds a null, keeping sprites[i] beside Actors[i]. For actors A, empty, B
    // the list is A's sprite, null, B's sprite; skipping the slot would give B's sprite index 1.
    for (const QuarlActorPtr& actor : map.Actors)
        level.sprites.push_back(
            actor ? LoadSprite(archive, actor->SpriteFile, 0, imageFlags, warnings) : nullptr);
    WriteLine(log, u"done");
    WriteLine(log, u"");
    return level;
}

}  // namespace kelvarn
