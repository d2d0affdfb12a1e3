// The export of an archive's levels into a folder: Tiled maps, whole-level pictures and
// level JSON, with the tile sets and sprites they share, made on several threads.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "archive/text.h"
#include "archive/warning_capture.h"
#include "platform/image.h"

namespace kelvarn {

// Told about the levels as the export goes; calls never overlap.
class ExportListener {
public:
    virtual ~ExportListener() = default;
    // Before the first level: how many levels will be exported.
    virtual void Started(int levels) = 0;
    // A level has been written (or could not be); done counts the levels finished so far.
    virtual void LevelFinished(int done, int levels, const Text& name) = 0;
    // The warnings of level index (0-based among those exported), in level order: index
    // k comes after 0 .. k - 1.
    virtual void LevelReported(int index, const Text& name, const Warnings& warnings) = 0;
};

struct ExportRequest {
    std::string archive;       // path, bytes as the command line gives it
    std::string output;        // folder, made when missing
    std::vector<Text> levels;  // names as typed (looked up as entry names); empty: all
    int jobs = 1;              // threads
    ImagePtr flagDigits;       // 16 digit cells of 8 x 8; absent: the flags layers stay empty
    const std::atomic<bool>* cancel = nullptr;  // set from outside to stop (Ctrl+C)
    ExportListener* listener = nullptr;         // may be null
    bool actorTypes = false;  // each actor object gets the Tiled type of its ActorType
    // Only the levels' maps, kept in ExportResult::maps: no folder is made and no file is
    // written (output is not used). Each map names the tile sets and sprites as a whole
    // export writes them, and holds the same bytes as the .tmx that export writes.
    bool mapsInMemory = false;
};

// A level's map as the export writes it, kept in memory.
struct ExportedMap {
    Text name;         // the level's entry name
    std::string stem;  // its file-name stem in levels/
    std::string tmx;   // the whole .tmx file
};

struct ExportResult {
    // Set when the export stopped: a level named that the archive does not hold, a folder
    // or file that could not be made, or the cancel flag (cancelled). index.json is then
    // not written.
    std::optional<std::string> error;
    bool cancelled = false;
    int levels = 0;  // levels asked for
    // Every level of the archive; only the first kMaxListedLevels of them are exported.
    int64_t archiveLevels = 0;
    int exported = 0;  // levels that got their map and picture (their map alone in memory)
    // Tile sets and sprite images written (the flag tile set included); with mapsInMemory
    // those that the maps name.
    int tilesets = 0;
    int sprites = 0;
    // With mapsInMemory: the map of each level that has one, in archive order.
    std::vector<ExportedMap> maps;
};

// Lists the archive once, loads every level asked for, decodes and writes each tile set
// and sprite once, then writes each level's .tmx, .png and .json and finally index.json.
// A level whose map cannot be loaded (or that has no cells) is listed with its warnings
// and without the files it could not get. Files are written under temporary names and
// renamed when complete; the bytes written do not depend on jobs. The tile sets and
// sprites images use hard-edged drawing; the archive is only read. Format warnings go to
// the listener, not to the message box service. With mapsInMemory each map is kept in
// the result and no file is written: the sprites are decoded (an actor's object takes its
// sprite's size), the tile sets only opened (TileSetLoads: a map names those that load).
ExportResult ExportArchive(const ExportRequest& request);

}  // namespace kelvarn
