// The level loader: map info, the two planes, the actor list and the sprite name list of
// one level, read from their archive entries into a TQuarlMap.
#include "level/level_map.h"

#include <algorithm>
#include <string>

#include "archive/dat_directory.h"
#include "archive/dat_entry.h"
#include "archive/dat_index.h"

namespace kelvarn {

namespace {

constexpr int kNameField = 31;      // map info names and sprite names
constexpr int kUnknownField = 8;    // unknownfile, the last map info field
constexpr int kBackgroundHead = 8;  // Width, Height, six bgFlags
constexpr int kForegroundHead = 2;  // two fgFlags
constexpr int kActorListMarker = 0xFFFE;
constexpr int kActorHead = 44;  // an actor record without its name field

void Warn(MessageSink& warnings, const char* text) {
    warnings.Show(T(text), false);
}

using EntryReader = void (*)(TQuarlMap&, const StreamPtr&, MessageSink&);

// Hands the entry of the name and type, when it exists, to the reader and closes it.
void ReadEntry(const DatEntrySource& entries, TQuarlMap& map, const Text& name, int type,
               EntryReader reader, MessageSink& warnings) {
    MemoryStreamPtr entry = entries.Open(name, type);
    if (!entry) return;
    reader(map, entry, warnings);
    entry->Close();
}

}  // namespace

QuarlActorPtr ReadActor(const StreamPtr& stream) {
    if (!stream) return nullptr;
    // Offsets in the record: 0 L (record length, this word included), 2 three words,
    // 8 ActorType, 10 two words, 14 PosX, 16 one word, 18 PosY, 20 twelve words,
    // 44 SpriteFile in a field of L - 44 bytes. The unnamed words are skipped.
    auto actor = std::make_shared<TQuarlActor>();
    const int length = stream->ReadShort();
    stream->SkipBytes(6);
    actor->ActorType = static_cast<uint16_t>(stream->ReadShort());
    stream->SkipBytes(4);
    actor->PosX = static_cast<uint16_t>(stream->ReadShort());
    stream->SkipBytes(2);
    actor->PosY = static_cast<uint16_t>(stream->ReadShort());
    stream->SkipBytes(24);
    // A length below 44 gives a negative field, which reads nothing: the record then
    // ends after its 44-byte head and carries no name.
    actor->SpriteFile = ReadFixedString(stream, length - kActorHead);
    return actor;
}

void ReadMapInfo(TQuarlMap& map, const StreamPtr& entry) {
    if (!entry) return;
    // Offsets: 0 bgtile, 31 fgtile, 62 bonustile, 93 lvlfile, 124 palettefile,
    // 155 soundfile (31 bytes each), 186 unknownfile (8 bytes); 194 bytes in all, any
    // further bytes are ignored. A field cut off by the end of the entry reads empty.
    for (Text* field :
         {&map.bgtile, &map.fgtile, &map.bonustile, &map.lvlfile, &map.palettefile, &map.soundfile})
        *field = ReadFixedString(entry, kNameField);
    map.unknownfile = ReadFixedString(entry, kUnknownField);
}

void ReadBackgroundPlane(TQuarlMap& map, const StreamPtr& entry, MessageSink& warnings) {
    if (!entry) return;
    // Offsets: 0 Width, 1 Height, 2 six bgFlags, 8 Width * Height u16 cells in plane
    // order. Cells the entry does not hold stay 0.
    map.Width = static_cast<uint8_t>(entry->ReadByte());
    map.Height = static_cast<uint8_t>(entry->ReadByte());
    for (uint8_t& flag : map.bgFlags) flag = static_cast<uint8_t>(entry->ReadByte());
    const int cells = map.Width * map.Height;
    if (entry->Size() - kBackgroundHead != cells * 2) Warn(warnings, "WARNING: map size (bg)");
    for (std::vector<uint16_t>& plane : map.Planes) plane.assign(static_cast<size_t>(cells), 0);
    std::vector<uint8_t> bytes(static_cast<size_t>(cells) * 2, 0);
    entry->ReadBytes(bytes.data(), static_cast<int>(bytes.size()));
    for (size_t i = 0; i < map.Planes[0].size(); ++i)
        map.Planes[0][i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
}

void ReadForegroundPlane(TQuarlMap& map, const StreamPtr& entry, MessageSink& warnings) {
    if (!entry) return;
    // Offsets: 0 two fgFlags, 2 one byte per cell in plane order, for the Width and
    // Height of the background plane. Without a background plane there are no cells.
    for (uint8_t& flag : map.fgFlags) flag = static_cast<uint8_t>(entry->ReadByte());
    std::vector<uint16_t>& plane = map.Planes[1];
    const int difference = entry->Size() - kForegroundHead - map.Width * map.Height;
    if (difference != 0)
        warnings.Show(T("WARNING: map size (fg) " + std::to_string(difference)), false);
    std::vector<uint8_t> bytes(plane.size(), 0);
    entry->ReadBytes(bytes.data(), static_cast<int>(bytes.size()));
    for (size_t i = 0; i < plane.size(); ++i) plane[i] = bytes[i];
}

void ReadActorList(TQuarlMap& map, const StreamPtr& entry, MessageSink& warnings) {
    if (!entry) return;
    // Offsets: 0 marker FE FF, 2 actor records back to back to the end of the entry.
    if (entry->ReadShort() != kActorListMarker) Warn(warnings, "WARNING: wrong flag in actor file");
    // The table has room for (length - 2) / 44 actors. A fragment of a record at the end
    // of the entry is read as one more record (its missing fields 0, a name that cannot
    // be read whole empty) while there is room; one that would go beyond the room is
    // dropped. Every record consumes bytes, so the walk ends at the end of the entry.
    const size_t capacity = static_cast<size_t>(std::max(0, entry->Size() - 2) / kActorHead);
    std::vector<QuarlActorPtr> actors;
    actors.reserve(capacity);
    while (!entry->Eof() && actors.size() < capacity) actors.push_back(ReadActor(entry));
    map.Actors = std::move(actors);
}

void ReadSpriteNameList(TQuarlMap& map, const StreamPtr& entry, MessageSink& warnings) {
    if (!entry) return;
    // Name k at offset 31 * k; bytes after the last whole name are ignored.
    const int length = entry->Size();
    if (length % kNameField != 0) Warn(warnings, "WARNING: mod 31 error");
    std::vector<Text> names(static_cast<size_t>(std::max(0, length / kNameField)));
    for (Text& name : names) name = ReadFixedString(entry, kNameField);
    map.SpriteList = std::move(names);
}

QuarlMapPtr LoadLevelMap(const DatEntrySource& entries, const Text& name, MessageSink& warnings) {
    MemoryStreamPtr info = entries.Open(name, TypeCode(DatType::MapInfo));
    if (!info) return nullptr;
    auto map = std::make_shared<TQuarlMap>();
    ReadMapInfo(*map, info);
    info->Close();
    ReadEntry(entries, *map, name, TypeCode(DatType::BackgroundPlane), ReadBackgroundPlane,
              warnings);
    ReadEntry(entries, *map, name, TypeCode(DatType::ForegroundPlane), ReadForegroundPlane,
              warnings);
    ReadEntry(entries, *map, name, TypeCode(DatType::Actors), ReadActorList, warnings);
    // The sprite name list is stored under the name that the map info gives.
    ReadEntry(entries, *map, map->lvlfile, TypeCode(DatType::SpriteNames), ReadSpriteNameList,
              warnings);
    return map;
}

QuarlMapPtr LoadLevelMap(const StreamSource& archive, const Text& name, MessageSink& warnings) {
    const DatIndex index(archive);
    return LoadLevelMap(index, name, warnings);
}

}  // namespace kelvarn
