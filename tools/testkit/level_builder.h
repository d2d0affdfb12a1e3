// Fixture builder for one level's archive entries: map info (type 0), background and
// foreground planes (1, 2), actor list (7) and sprite name list (6).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/testkit/archive_writer.h"

namespace kelvarn::testkit {

// One record of the actor list. The record's length word L is 44 + nameField unless
// length overrides it (a damaged record); nameField -1 means the name's length + 1, so
// the name ends in one zero byte. A name longer than its field is cut. The sixteen
// skipped words of the record all hold filler.
struct ActorRecord {
    uint16_t type = 0;
    uint16_t posX = 0;  // map pixels
    uint16_t posY = 0;
    std::string sprite;
    int nameField = -1;
    std::optional<uint16_t> length;
    uint16_t filler = 0;
};

// The bytes of one actor record: exactly 44 + nameField bytes, whatever length says.
Bytes BuildActorRecord(const ActorRecord& record);

// Builds the entries of a level as the game stores them. A new builder describes a
// level of size 0 x 0 with empty names, no actors and no sprite names, whose lvlfile is
// the level's own name. Cell setters take (x, y) in columns and rows and throw
// std::out_of_range outside the size. Typical use:
//
//   LevelBuilder("LEVEL1").Size(3, 2).Tiles("BG", "FG", "BONUS")
//       .Background(0, 0, 5, 1).Foreground(2, 1, 133)
//       .Actor(7, 32, 16, "SPRITE").SpriteNames({"SPRITE"}).AddTo(writer);
class LevelBuilder {
public:
    explicit LevelBuilder(std::string name);

    // Width and height of both planes (columns and rows); all cells become 0.
    LevelBuilder& Size(uint8_t width, uint8_t height);
    // The tile-set names of the map info: bgtile, fgtile, bonustile.
    LevelBuilder& Tiles(std::string bg, std::string fg, std::string bonus);
    // The name under which the sprite name list is stored (map info field lvlfile).
    LevelBuilder& LvlFile(std::string name);
    // The three map info fields that the viewer only stores; unknown is an 8-byte field.
    LevelBuilder& OtherFiles(std::string palette, std::string sound, std::string unknown);
    LevelBuilder& BgFlags(std::array<uint8_t, 6> flags);
    LevelBuilder& FgFlags(std::array<uint8_t, 2> flags);

    // Background cell: tile number in bits 0-8, flag value in bits 9-15.
    LevelBuilder& Background(int x, int y, uint16_t tile, uint16_t flags = 0);
    // Foreground cell: 0 empty, 1-127 bonus tile, 128-255 foreground tile + 128.
    LevelBuilder& Foreground(int x, int y, uint8_t cell);

    // Appends an actor whose name ends in one zero byte, or any record.
    LevelBuilder& Actor(uint16_t type, uint16_t posX, uint16_t posY, std::string sprite);
    LevelBuilder& Actor(const ActorRecord& record);
    // The first word of the actor list (the game writes FE FF).
    LevelBuilder& ActorListMarker(uint16_t marker);
    // The sprite name list, 31 bytes a name. Without names no list entry is written.
    LevelBuilder& SpriteNames(std::vector<std::string> names);

    // Store every non-empty entry LZW-compressed instead of plain.
    LevelBuilder& Compressed(bool compressed = true);
    // Leave the entry of that type out of the archive.
    LevelBuilder& Without(uint16_t type);
    // Write these bytes as the entry of that type instead of the built ones (for
    // entries that are too short or too long: take Body(type), change it, set it).
    LevelBuilder& Body(uint16_t type, Bytes bytes);

    // The bytes of the entry of that type (0, 1, 2, 6 or 7) as AddTo writes them,
    // Body overrides included. Map info is 194 bytes, the background plane
    // 8 + 2 * cells, the foreground plane 2 + cells, the actor list the marker and the
    // records, the sprite name list 31 bytes a name.
    Bytes Body(uint16_t type) const;

    // Adds the entries that are not left out, in the order 0, 1, 2, 7, 6, under the
    // level's name (the sprite name list under lvlfile).
    const LevelBuilder& AddTo(ArchiveWriter& writer) const;

    const std::string& Name() const { return name_; }

private:
    size_t CellIndex(int x, int y) const;

    std::string name_;
    std::string bgtile_, fgtile_, bonustile_, lvlfile_, palettefile_, soundfile_, unknownfile_;
    uint8_t width_ = 0, height_ = 0;
    std::array<uint8_t, 6> bgFlags_{};
    std::array<uint8_t, 2> fgFlags_{};
    std::vector<uint16_t> background_;
    std::vector<uint8_t> foreground_;
    uint16_t actorMarker_ = 0xFFFE;
    std::vector<ActorRecord> actors_;
    std::vector<std::string> spriteNames_;
    bool compressed_ = false;
    std::set<uint16_t> without_;
    std::map<uint16_t, Bytes> bodies_;
};

}  // namespace kelvarn::testkit
