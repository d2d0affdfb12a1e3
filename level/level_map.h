// The level map and its actors, read from the entries of types 0, 1, 2, 7 and 6.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "archive/dat_entry_source.h"
#include "archive/message_sink.h"
#include "archive/object.h"
#include "archive/stream.h"

namespace kelvarn {

class TQuarlActor : public TObject {
public:
    uint16_t ActorType = 0;
    uint16_t PosX = 0;  // map pixels, 16 to a column
    uint16_t PosY = 0;  // map pixels, 16 to a row
    Text SpriteFile;
};
using QuarlActorPtr = std::shared_ptr<TQuarlActor>;

// The most actors that an actor list holds: an entry holds at most 65535 bytes, the list's
// 2-byte marker and then records of at least 44 bytes each (1489).
inline constexpr size_t kMostListedActors = (65535 - 2) / 44;

class TQuarlMap : public TObject {
public:
    Text bgtile, fgtile, bonustile, lvlfile, palettefile, soundfile, unknownfile;
    std::vector<Text> SpriteList;
    uint8_t Width = 0;
    uint8_t Height = 0;
    std::array<uint8_t, 6> bgFlags{};
    std::array<uint8_t, 2> fgFlags{};
    // [0] background cells, [1] foreground cells, read with Cell (level_cell.h); cell
    // (x, y) at y * Width + x.
    std::array<std::vector<uint16_t>, 2> Planes;
    std::vector<QuarlActorPtr> Actors;
};
using QuarlMapPtr = std::shared_ptr<TQuarlMap>;

// The level of that name, filled as far as its entries exist; null when the archive
// holds no map info entry of that name. Format problems are shown on warnings. Every
// entry (types 0, 1, 2, 7, then 6 under lvlfile) is fetched from entries.
QuarlMapPtr LoadLevelMap(const DatEntrySource& entries, const Text& name, MessageSink& warnings);
// The same from an archive (a path, or a stream searched from its position at the call and
// left at an unspecified position), through one entry index: one walk over its headers.
QuarlMapPtr LoadLevelMap(const StreamSource& archive, const Text& name, MessageSink& warnings);
// One actor record at the stream's position; the stream is left behind it. Null for a
// null stream.
QuarlActorPtr ReadActor(const StreamPtr& stream);

// The readers of the single entries that LoadLevelMap fetches, in the order it calls
// them. Each reads one entry body into map from the stream's position (0 as OpenDatEntry
// hands it out); the entry's length is the stream's Size. A warning about the length is shown
// on warnings before the cells, records or names are read. The stream stays open; a null stream
// changes nothing.
void ReadMapInfo(TQuarlMap& map, const StreamPtr& entry);                                 // type 0
void ReadBackgroundPlane(TQuarlMap& map, const StreamPtr& entry, MessageSink& warnings);  // type 1
void ReadForegroundPlane(TQuarlMap& map, const StreamPtr& entry, MessageSink& warnings);  // type 2
void ReadActorList(TQuarlMap& map, const StreamPtr& entry, MessageSink& warnings);        // type 7
void ReadSpriteNameList(TQuarlMap& map, const StreamPtr& entry, MessageSink& warnings);   // type 6

}  // namespace kelvarn
