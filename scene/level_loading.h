// Loading one whole level from an archive: its map, its three tile sets cut into 16 x 16
// frames and one sprite per actor, with a progress line per step.
#pragma once

#include <vector>

#include "archive/dat_entry_source.h"
#include "archive/message_sink.h"
#include "archive/stream.h"
#include "archive/text.h"
#include "graphics/tile_set.h"
#include "level/level_map.h"
#include "platform/image.h"

namespace kelvarn {

// What a level load produced. Every member may be absent; when map is null nothing
// else was loaded.
struct LoadedLevel {
    QuarlMapPtr map;
    ImagePtr bgTiles;     // 520 frames of 16 x 16
    ImagePtr fgTiles;     // 140 frames of 16 x 16
    ImagePtr bonusTiles;  // 140 frames of 16 x 16
    // One per actor of map, in the same order: actor i's decoded sprite, or null when
    // its sprite entry is missing (or the actor slot is empty).
    std::vector<ImagePtr> sprites;

    // The sprite of actor index, or null.
    const ImagePtr& SpriteOf(size_t index) const;
};

// Where a level load reports its progress (the viewer's log file).
class LevelLoadLog {
public:
    virtual ~LevelLoadLog() = default;
    // The text without a line end.
    virtual void Write(const Text& text) = 0;
    // The text, then the end of the line.
    virtual void WriteLine(const Text& text) = 0;
};

// Loads the level whose map info entry is called levelName: the map, then the
// background (type 3), foreground (type 4) and bonus (type 5) tile sets named in it, then
// LoadSprite(index 0) for every actor, each actor its own image. Every image is made
// with imageFlags. Nothing is cached between calls.
//
// Progress goes to log (may be null) as six lines: "loading level file NAME... ",
// "loading background tiles from NAME... ", "loading foreground tiles from NAME... " and
// "loading bonus tiles from NAME... ", each ended by "done" or "error"; then
// "loading actor sprites... done" (also when sprites are missing); then an empty line.
// When the map cannot be loaded only the first line, ended by "error", is written and
// the result is empty. Format warnings of the loaders go to warnings; stream errors are
// not caught.
//
// With mapDamage Unloadable, a stream error while the map is read (a damaged map entry)
// makes the level one whose map cannot be loaded ("error" on its line), as a level
// switch treats it; with Raise it passes on, like every stream error of the later steps.
enum class MapDamage { Raise, Unloadable };
LoadedLevel LoadLevel(const DatEntrySource& entries, const Text& levelName, LevelLoadLog* log,
                      uint32_t imageFlags, MessageSink& warnings,
                      MapDamage mapDamage = MapDamage::Raise);
// The same from an archive (a path or a stream), through one entry index: the archive is
// opened once and its headers are walked once for the whole level.
LoadedLevel LoadLevel(const StreamSource& archive, const Text& levelName, LevelLoadLog* log,
                      uint32_t imageFlags, MessageSink& warnings,
                      MapDamage mapDamage = MapDamage::Raise);

}  // namespace kelvarn
