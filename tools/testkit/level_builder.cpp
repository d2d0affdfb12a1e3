// The level fixture builder: the byte layout of the five level entries.
#include "tools/testkit/level_builder.h"

#include <stdexcept>
#include <utility>

#include "archive/dat_directory.h"

namespace kelvarn::testkit {

namespace {

// Words are stored low byte first: 0x1234 becomes 34 12.
void PutWord(Bytes& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// The text in a field of exactly size bytes, zero padded, cut when it is longer.
void PutField(Bytes& out, const std::string& text, size_t size) {
    for (size_t i = 0; i < size; ++i)
        out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

}  // namespace

Bytes BuildActorRecord(const ActorRecord& record) {
    // Any negative nameField selects the automatic size. The sprite "IMP" gets a field of 4 bytes,
    // which makes the default length word 48. A nameField of 0 leaves the name out and gives a
    // record of 44 bytes.
    const size_t nameField =
        record.nameField < 0 ? record.sprite.size() + 1 : static_cast<size_t>(record.nameField);
    Bytes out;
    // Offsets: 0 L, 2 three words, 8 type, 10 two words, 14 PosX, 16 one word, 18 PosY,
    // 20 twelve words, 44 the name field.
    PutWord(out, record.length.value_or(static_cast<uint16_t>(44 + nameField)));
    for (int i = 0; i < 3; ++i) PutWord(out, record.filler);
    PutWord(out, record.type);
    for (int i = 0; i < 2; ++i) PutWord(out, record.filler);
    PutWord(out, record.posX);
    PutWord(out, record.filler);
    PutWord(out, record.posY);
    for (int i = 0; i < 12; ++i) PutWord(out, record.filler);
    PutField(out, record.sprite, nameField);
    return out;
}

// The second initializer reads the member name_, because the parameter has been moved from by
// then. This relies on name_ being declared before lvlfile_ in the class, as members are
// initialized in declaration order.
LevelBuilder::LevelBuilder(std::string name) : name_(std::move(name)), lvlfile_(name_) {}

// Call this before the cell setters: they check against the size set here, and a later call clears
// every cell set so far, even when the size is the same.
LevelBuilder& LevelBuilder::Size(uint8_t width, uint8_t height) {
    width_ = width;
    height_ = height;
    background_.assign(size_t{width} * height, 0);
    foreground_.assign(size_t{width} * height, 0);
    return *this;
}

LevelBuilder& LevelBuilder::Tiles(std::string bg, std::string fg, std::string bonus) {
    bgtile_ = std::move(bg);
    fgtile_ = std::move(fg);
    bonustile_ = std::move(bonus);
    return *this;
}

LevelBuilder& LevelBuilder::LvlFile(std::string name) {
    lvlfile_ = std::move(name);
    return *this;
}

LevelBuilder& LevelBuilder::OtherFiles(std::string palette, std::string sound,
                                       std::string unknown) {
    palettefile_ = std::move(palette);
    soundfile_ = std::move(sound);
    unknownfile_ = std::move(unknown);
    return *this;
}

LevelBuilder& LevelBuilder::BgFlags(std::array<uint8_t, 6> flags) {
    bgFlags_ = flags;
    return *this;
}

LevelBuilder& LevelBuilder::FgFlags(std::array<uint8_t, 2> flags) {
    fgFlags_ = flags;
    return *this;
}

size_t LevelBuilder::CellIndex(int x, int y) const {
    // Negative values are tested while still signed, before the casts below. A builder without a
    // Size call is 0 x 0 and rejects every cell.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("level cell outside the map");
    // Cells are stored row by row: on a map 3 wide, (2, 1) is index 1 * 3 + 2 = 5. Both planes use
    // this index.
    return static_cast<size_t>(y) * width_ + static_cast<size_t>(x);
}

LevelBuilder& LevelBuilder::Background(int x, int y, uint16_t tile, uint16_t flags) {
    // Tile 5 with flags 1 gives 5 + 512 = 517. Values too large are cut, not rejected: the mask
    // keeps nine bits of the tile, and the cast drops flag bits above the seventh.
    background_[CellIndex(x, y)] = static_cast<uint16_t>((tile & 0x1FF) | (flags << 9));
    return *this;
}

LevelBuilder& LevelBuilder::Foreground(int x, int y, uint8_t cell) {
    foreground_[CellIndex(x, y)] = cell;
    return *this;
}

LevelBuilder& LevelBuilder::Actor(uint16_t type, uint16_t posX, uint16_t posY, std::string sprite) {
    // The fields not set here keep their defaults: automatic name field, matching length word and
    // zero filler.
    ActorRecord record;
    record.type = type;
    record.posX = posX;
    record.posY = posY;
    record.sprite = std::move(sprite);
    return Actor(record);
}

LevelBuilder& LevelBuilder::Actor(const ActorRecord& record) {
    actors_.push_back(record);
    return *this;
}

LevelBuilder& LevelBuilder::ActorListMarker(uint16_t marker) {
    actorMarker_ = marker;
    return *this;
}

LevelBuilder& LevelBuilder::SpriteNames(std::vector<std::string> names) {
    // Replaces the whole list, unlike Actor, which appends.
    spriteNames_ = std::move(names);
    return *this;
}

LevelBuilder& LevelBuilder::Compressed(bool compressed) {
    compressed_ = compressed;
    return *this;
}

LevelBuilder& LevelBuilder::Without(uint16_t type) {
    without_.insert(type);
    return *this;
}

LevelBuilder& LevelBuilder::Body(uint16_t type, Bytes bytes) {
    // The bytes are kept as a fixed copy, so setters called later no longer affect the entry of
    // this type. A second call for the type replaces the first.
    bodies_[type] = std::move(bytes);
    return *this;
}

Bytes LevelBuilder::Body(uint16_t type) const {
    // An override is returned before the type is examined, so it is not checked for length or
    // layout.
    if (auto it = bodies_.find(type); it != bodies_.end()) return it->second;
    Bytes out;
    switch (type) {
        case TypeCode(DatType::MapInfo):
            // Six fields of 31 bytes and one of 8 make 194. A name that fills its field completely
            // has no zero byte after it.
            for (const std::string* field :
                 {&bgtile_, &fgtile_, &bonustile_, &lvlfile_, &palettefile_, &soundfile_})
                PutField(out, *field, 31);
            PutField(out, unknownfile_, 8);
            break;
        case TypeCode(DatType::BackgroundPlane):
            // The two sizes and six flag bytes form an 8-byte header, so a 3 x 2 map takes 8 + 6 *
            // 2 = 20 bytes.
            out.push_back(width_);
            out.push_back(height_);
            out.insert(out.end(), bgFlags_.begin(), bgFlags_.end());
            for (uint16_t cell : background_) PutWord(out, cell);
            break;
        case TypeCode(DatType::ForegroundPlane):
            // This plane carries no width or height of its own; a 3 x 2 map takes 2 + 6 = 8 bytes.
            out.insert(out.end(), fgFlags_.begin(), fgFlags_.end());
            out.insert(out.end(), foreground_.begin(), foreground_.end());
            break;
        case TypeCode(DatType::Actors):
            // The default marker 0xFFFE comes out as FE FF. The records follow back to back, with
            // no count before them and no end mark after them.
            PutWord(out, actorMarker_);
            for (const ActorRecord& actor : actors_) {
                Bytes record = BuildActorRecord(actor);
                out.insert(out.end(), record.begin(), record.end());
            }
            break;
        case TypeCode(DatType::SpriteNames):
            for (const std::string& name : spriteNames_) PutField(out, name, 31);
            break;
        default:
            throw std::invalid_argument("not a level entry type");
    }
    return out;
}

const LevelBuilder& LevelBuilder::AddTo(ArchiveWriter& writer) const {
    for (uint16_t type : {TypeCode(DatType::MapInfo), TypeCode(DatType::BackgroundPlane),
                          TypeCode(DatType::ForegroundPlane), TypeCode(DatType::Actors),
                          TypeCode(DatType::SpriteNames)}) {
        // Leaving a type out wins over a Body override for it.
        if (without_.count(type)) continue;
        Bytes body = Body(type);
        // Also applies to an empty override of the sprite name list. For the other four types an
        // empty override still produces an entry, with no data.
        if (type == TypeCode(DatType::SpriteNames) && body.empty()) continue;
        // The map info holds the same lvlfile_ string, so LvlFile changes the reference and the
        // name of the list entry together.
        const std::string& name = type == TypeCode(DatType::SpriteNames) ? lvlfile_ : name_;
        // The compressed form needs at least one byte; an empty entry is stored plain.
        if (compressed_ && !body.empty())
            writer.AddCompressed(type, name, body);
        else
            writer.Add(type, name, body);
    }
    return *this;
}

}  // namespace kelvarn::testkit
