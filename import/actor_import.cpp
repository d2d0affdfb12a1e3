// Objects to actors: the fields of each object, the comparison with the level's actors,
// and the actor list written anew around the records it keeps.
#include "import/actor_import.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace kelvarn {

namespace {

// Offsets in an actor record (the loader reads the same): 0 L, 8 ActorType, 14 PosX,
// 18 PosY, 44 the name field of L - 44 bytes.
constexpr size_t kHead = 44, kTypeAt = 8, kPosXAt = 14, kPosYAt = 18;
// Words are stored low byte first, so this one is written as the bytes FE FF; the first record
// follows at offset 2.
constexpr uint16_t kMarker = 0xFFFE;

struct Record {
    size_t at = 0, size = 0;  // the whole record in the original content
};

uint16_t Word(const Bytes& bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
void PutWord(Bytes& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// The records of the content that it holds whole, in order (the loader's k-th actor is
// the k-th record); a cut last record is left out.
std::vector<Record> WholeRecords(const Bytes& content) {
    // Content too short for a length word after the marker gives no records, and the value of the
    // first two bytes is not looked at.
    std::vector<Record> records;
    size_t at = 2;
    while (at + 2 <= content.size()) {
        // A stored length below 44 counts as 44. This keeps the walk moving even on a length of 0,
        // and callers may subtract kHead from a record's size without wrapping below zero.
        const size_t size = std::max<size_t>(Word(content, at), kHead);
        if (at + size > content.size()) break;
        records.push_back({at, size});
        at += size;
    }
    return records;
}

struct Fields {
    uint16_t type = 0, x = 0, y = 0;
    Text sprite;
    // Member by member, so one differing coordinate is enough to make an actor count as changed.
    bool operator==(const Fields&) const = default;
};

Fields FieldsOf(const TQuarlActor& actor) {
    return {actor.ActorType, actor.PosX, actor.PosY, actor.SpriteFile};
}

// The whole text must be one decimal number: "12a" stops at the a and is refused, as is 65536.
// Empty text is turned away first because strtoll would give 0 for it with end on the terminator.
// strtoll sets errno only on failure, so an old value has to be cleared before the call.
std::optional<uint16_t> Word16(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < 0 || value > 65535) return std::nullopt;
    return static_cast<uint16_t>(value);
}

// The actor of one object; error names what is wrong.
std::optional<Fields> ObjectFields(const TiledObject& object, const std::vector<MapSet>& sets,
                                   const SpriteShapes& sprites, std::string& error) {
    const std::string name = "object " + std::to_string(object.id) +
                             (object.name.empty() ? "" : " (" + object.name + ")") + ": ";
    Fields fields;
    const std::optional<std::string> type = PropertyValue(object.properties, "ActorType");
    // A missing property and an unreadable one both leave typeValue empty; the message tells them
    // apart by looking at type.
    const std::optional<uint16_t> typeValue = type ? Word16(*type) : std::nullopt;
    if (!typeValue) {
        error = name + (type ? "ActorType '" + *type + "' is not a number from 0 to 65535"
                             : std::string("no ActorType property"));
        return std::nullopt;
    }
    fields.type = *typeValue;
    double x = object.x, y = object.y;
    std::optional<SpriteShape> sprite;
    // Gid 0 means an object without a tile: its position is used as it stands, and its sprite can
    // come only from the property.
    if (object.gid != 0) {
        if (object.gid & kTiledFlipBits) {
            error = name + "a flipped or rotated tile, which an actor cannot show";
            return std::nullopt;
        }
        std::string gidError;
        const std::optional<MapTile> tile = TileOfGid(sets, object.gid, gidError);
        if (!tile || tile->kind != MapSetKind::Sprites) {
            error = name + (tile ? std::string("a tile of the ") + MapSetKindName(tile->kind) +
                                       " tile set, which is not a sprite"
                                 : gidError);
            return std::nullopt;
        }
        // An empty sprites function is allowed and makes each sprite tile count as not found;
        // calling it would throw.
        sprite = sprites ? sprites(tile->frame) : std::nullopt;
        if (!sprite) {
            error = name + "sprite tile " + std::to_string(tile->frame) +
                    " is no sprite that the archive holds";
            return std::nullopt;
        }
        // With a tile object at (100, 200), a hot spot of (8, 30) and a height of 32, the actor
        // stands at (108, 198).
        x += sprite->hotSpotX;
        y += sprite->hotSpotY - sprite->height;
    }
    // Rounding comes before the range check, so -0.4 passes as 0 while 65535.5 becomes 65536 and
    // is refused.
    const double rx = std::round(x), ry = std::round(y);
    if (!(rx >= 0 && rx <= 65535 && ry >= 0 && ry <= 65535)) {
        error = name + "the actor's position (" + std::to_string(static_cast<long long>(rx)) +
                ", " + std::to_string(static_cast<long long>(ry)) + ") lies outside 0-65535";
        return std::nullopt;
    }
    fields.x = static_cast<uint16_t>(rx);
    fields.y = static_cast<uint16_t>(ry);
    // A property that is found wins over the tile's sprite even when its text is empty. With
    // neither, the name stays empty.
    if (const std::optional<std::string> file = PropertyValue(object.properties, "SpriteFile"))
        fields.sprite = TextFromUtf8(*file);
    else if (sprite)
        fields.sprite = sprite->name;
    for (const char16_t c : fields.sprite)
        if (c > 0xFF) {
            error = name + "SpriteFile '" + Utf8FromText(fields.sprite) +
                    "' holds a character that the archive cannot store";
            return std::nullopt;
        }
    // The longest name is 65490 characters: with its zero byte and the 44 bytes of head the record
    // is 65535 bytes, the most its length word can hold.
    if (fields.sprite.size() > 65535 - kHead - 1) {
        error = name + "SpriteFile is too long";
        return std::nullopt;
    }
    return fields;
}

// A record of fields: template's bytes (empty for a new record) with the fields put in.
Bytes RecordOf(const Fields& fields, Bytes record, size_t newField) {
    const std::string name = BytesFromText(fields.sprite);
    if (record.empty()) record.assign(kHead + newField, 0);
    size_t field = record.size() - kHead;
    // The name as the loader reads it: the field up to its first zero byte.
    const std::string_view stored(reinterpret_cast<const char*>(record.data()) + kHead, field);
    // The name field is rewritten only when the name differs, so for an unchanged name the bytes
    // behind its first zero stay as they were.
    if (TextFromBytes(stored.substr(0, stored.find('\0'))) != fields.sprite) {
        // A field only grows. A 12-character name exactly fills a 12-byte field and needs no zero
        // byte; 13 characters make the field 14 bytes and the record 58.
        if (name.size() > field) {
            field = name.size() + 1;
            record.resize(kHead + field);
        }
        // Clearing the field first removes the rest of a longer old name.
        std::fill(record.begin() + kHead, record.end(), 0);
        std::copy(name.begin(), name.end(), record.begin() + kHead);
    }
    // The length is written last, after any resize, because a reader finds the next record by it.
    PutWord(record, 0, static_cast<uint16_t>(record.size()));
    PutWord(record, kTypeAt, fields.type);
    PutWord(record, kPosXAt, fields.x);
    PutWord(record, kPosYAt, fields.y);
    return record;
}

}  // namespace

ActorImport ImportActors(const TQuarlMap& level, const Bytes& original,
                         const TiledObjectLayer& layer, const std::vector<MapSet>& sets,
                         const SpriteShapes& sprites) {
    // The first refused object ends the import, with error set, content empty and no changes
    // counted.
    ActorImport result;
    std::vector<Fields> actors;
    for (const TiledObject& object : layer.objects) {
        std::optional<Fields> fields = ObjectFields(object, sets, sprites, result.error);
        if (!fields) return result;
        actors.push_back(std::move(*fields));
    }
    std::vector<Fields> before;
    for (const QuarlActorPtr& actor : level.Actors)
        if (actor) before.push_back(FieldsOf(*actor));
    // Order and number count as well as the fields. Returning the original here also keeps bytes
    // behind the last whole record, which a rewritten list drops.
    if (actors == before) {
        result.content = original;
        return result;
    }

    const std::vector<Record> records = WholeRecords(original);
    const size_t firstField = records.empty() ? 0 : records[0].size - kHead;
    // Each record goes to one object at most; a second object with the same id gets a new record.
    std::vector<bool> used(records.size(), false);
    result.content = {static_cast<uint8_t>(kMarker), static_cast<uint8_t>(kMarker >> 8)};
    for (size_t i = 0; i < actors.size(); ++i) {
        const Fields& fields = actors[i];
        const int id = layer.objects[i].id;
        Bytes record;
        std::optional<size_t> k;
        if (id >= 1 && static_cast<size_t>(id) <= records.size() &&
            !used[static_cast<size_t>(id - 1)]) {
            k = static_cast<size_t>(id - 1);
            used[*k] = true;
            const Record& r = records[*k];
            record.assign(original.begin() + static_cast<std::ptrdiff_t>(r.at),
                          original.begin() + static_cast<std::ptrdiff_t>(r.at + r.size));
        }
        const size_t nameSize = fields.sprite.size();
        // Matters only for a new record. If the first record has a 13-byte field, a name of 8 gets
        // 13 bytes and a name of 20 gets 21; with no records, an empty name gets 0.
        const size_t newField =
            nameSize <= firstField && !records.empty() ? firstField : (nameSize ? nameSize + 1 : 0);
        const Bytes bytes = RecordOf(fields, std::move(record), newField);
        result.content.insert(result.content.end(), bytes.begin(), bytes.end());
        // An actor counts as unchanged only in its old place, so swapping two objects counts 2.
        const bool same = k && *k == i && *k < before.size() && before[*k] == fields;
        result.changedActors += !same;
    }
    // Actors whose record no object took over count as removed, and so do those without a whole
    // record. Deleting the first of three actors gives 3 in all: one gone and two moved up.
    for (size_t k = 0; k < before.size(); ++k)
        if (k >= used.size() || !used[k]) ++result.changedActors;
    return result;
}

}  // namespace kelvarn
