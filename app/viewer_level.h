// The level the viewer shows: its map and tile-set images, loaded from LevelList with a
// log line per step, and the stepping through the levels with wrap-around.
#pragma once

#include <cstdint>

#include "level/level_map.h"
#include "platform/image.h"

namespace kelvarn {

extern int32_t CurrentLevel;   // index into LevelList; 0 at start
extern QuarlMapPtr CurrentMap;  // null when the level's map could not be loaded
extern ImagePtr BgTiles;        // 520 frames of 16 x 16, or absent
extern ImagePtr FgTiles;        // 140 frames, or absent
extern ImagePtr BonusTiles;     // 140 frames, or absent

// Loads LevelList[CurrentLevel] from ArchivePath through LoadLevel, logging its six
// lines, with the drawing layer's default image flags of the moment. The previous
// level's map and images are released first, so nothing of it remains, also when the
// new level fails to load. An empty LevelList or an index outside it leaves every level
// value empty and logs nothing. Stream errors are not caught.
void LoadCurrentLevel();
// CurrentLevel one back, from the first level to the last; then LoadCurrentLevel.
void SelectPreviousLevel();
// CurrentLevel one on, from the last level to the first; then LoadCurrentLevel.
void SelectNextLevel();

// Empties the level values and sets CurrentLevel to 0 (test isolation).
void ResetViewerLevel();

}  // namespace kelvarn
