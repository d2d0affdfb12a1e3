// The tile layers, objects and properties of a level's Tiled map.
#include "tiled/level_tiled_map.h"

#include <algorithm>
#include <utility>

#include "level/level_cell.h"
#include "platform/font.h"

namespace kelvarn {

namespace {

// The first gid of each tile set present, 0 for the absent ones.
struct FirstGids {
    // 0 is free to mean absent because gids are given out from 1.
    uint32_t background = 0, foreground = 0, bonus = 0, flags = 0, sprites = 0;
};

// Appends a set that is present and moves next past its gids; an absent one changes neither refs
// nor next. With 100 background tiles and no foreground set, the bonus set starts at 101.
uint32_t Place(std::vector<TiledTilesetRef>& refs, uint32_t& next, const MapTileset& tileset) {
    if (tileset.source.empty()) return 0;
    const uint32_t first = next;
    refs.push_back({first, tileset.source});
    // A set without tiles still uses up one gid, so that no two sets get the same first gid.
    next += static_cast<uint32_t>(std::max(tileset.tileCount, 1));
    return first;
}

// gid of frame of a tile set of count tiles, 0 when the set is absent or the frame
// lies outside it.
uint32_t Gid(uint32_t first, int count, int64_t frame) {
    // With first 101 and count 40, frame 39 gives 140 and frame 40 gives 0, not the first tile of
    // the next set.
    return first != 0 && frame >= 0 && frame < count ? first + static_cast<uint32_t>(frame) : 0;
}

// Makes a tile object when the actor's sprite has an image and a text object otherwise. The id
// stays 0 here; TiledMapOfLevel numbers the objects once the list is complete.
TiledObject ActorObject(const TQuarlActor& actor, const LevelTileSources& sources,
                        uint32_t spritesFirst) {
    TiledObject object;
    object.name = Utf8FromText(actor.SpriteFile);
    object.properties = {{"ActorType", std::to_string(actor.ActorType), "int"},
                         {"SpriteFile", object.name, ""}};
    // Without a sprite tile set there is no first gid to add the tile id to, so the lookup is not
    // even tried and the actor becomes text.
    const std::optional<MapSprite> sprite =
        sources.sprite && spritesFirst != 0 ? sources.sprite(actor.SpriteFile) : std::nullopt;
    if (sprite && sprite->image) {
        const Image& image = *sprite->image;
        object.gid = spritesFirst + static_cast<uint32_t>(sprite->tileId);
        object.width = image.CellWidth();
        object.height = image.CellHeight();
        // Tile objects hang from their bottom-left corner.
        object.x = int64_t{actor.PosX} - image.HandleX();
        // PosY 100, HandleY 12 and a cell height of 16 give y = 104: the image then spans 88 to
        // 104, and its hot spot, 12 below the top, lies at 100.
        object.y = int64_t{actor.PosY} - image.HandleY() + image.CellHeight();
    } else {
        const FontPtr font = BuiltinFont();
        object.x = actor.PosX;
        object.y = actor.PosY;
        // Wide enough for Tiled's own font, about one pixel size a character, so that
        // Tiled does not cut the name.
        const int wide = static_cast<int>(actor.SpriteFile.size()) * font->Height();
        // The 1 keeps the box from having no width when the name is empty.
        object.width = std::max({font->TextWidth(actor.SpriteFile), wide, 1});
        object.height = font->Height();
        object.text = TiledText{object.name, font->Height(), "#ffffff"};
    }
    return object;
}

}  // namespace

// The tile sets are placed before the layers and actors are made, since both turn frames into gids
// through the first gids found there.
TiledMap TiledMapOfLevel(const TQuarlMap& map, const LevelTileSources& sources) {
    TiledMap tiled;
    tiled.width = map.Width;
    tiled.height = map.Height;
    const std::pair<const char*, const Text*> names[] = {
        {"bgtile", &map.bgtile},           {"fgtile", &map.fgtile},
        {"bonustile", &map.bonustile},     {"lvlfile", &map.lvlfile},
        {"palettefile", &map.palettefile}, {"soundfile", &map.soundfile},
        {"unknownfile", &map.unknownfile}};
    for (const auto& [name, value] : names)
        tiled.properties.push_back({name, Utf8FromText(*value), ""});

    uint32_t next = 1;
    FirstGids first;
    // The order of these calls fixes both the order of the references in the file and the gid
    // range of each set.
    first.background = Place(tiled.tilesets, next, sources.background);
    first.foreground = Place(tiled.tilesets, next, sources.foreground);
    first.bonus = Place(tiled.tilesets, next, sources.bonus);
    first.flags = Place(tiled.tilesets, next, sources.flags);
    first.sprites = Place(tiled.tilesets, next, sources.sprites);

    const size_t cells = static_cast<size_t>(map.Width) * map.Height;
    // The cells start as 0, so whatever the loop passes over stays empty.
    TiledTileLayer background{"background", true, std::vector<uint32_t>(cells, 0)};
    TiledTileLayer foreground{"foreground", true, std::vector<uint32_t>(cells, 0)};
    TiledTileLayer flags{"flags", false, std::vector<uint32_t>(cells, 0)};
    const std::vector<uint16_t>& bgPlane = map.Planes[0];
    const std::vector<uint16_t>& fgPlane = map.Planes[1];
    for (size_t i = 0; i < cells; ++i) {
        // A plane may hold fewer cells than width x height; the cells past its end are left at 0.
        if (i < bgPlane.size()) {
            const Cell b = Cell::Background(bgPlane[i]);
            background.gids[i] = Gid(first.background, sources.background.tileCount, b.frame);
            // The flag value itself is the tile index in the flag set. Value 0 gets no tile, which
            // leaves unflagged cells empty in place of showing tile 0.
            if (b.flag != 0) flags.gids[i] = Gid(first.flags, sources.flags.tileCount, b.flag);
        }
        // A foreground value of 0 means no tile and is sorted out before Cell::Foreground could
        // turn it into a frame.
        if (i < fgPlane.size() && fgPlane[i] != 0) {
            // A bonus cell without a bonus set shows nothing.
            const Cell f = Cell::Foreground(fgPlane[i]);
            if (f.set == CellSet::Bonus)
                foreground.gids[i] = Gid(first.bonus, sources.bonus.tileCount, f.frame);
            else if (f.set == CellSet::Foreground)
                foreground.gids[i] = Gid(first.foreground, sources.foreground.tileCount, f.frame);
        }
    }
    // Layers are drawn first to last, so the foreground covers the background, and the flags lie
    // on top once they are shown.
    tiled.layers = {std::move(background), std::move(foreground), std::move(flags)};

    TiledObjectLayer actors{"actors", {}};
    for (const QuarlActorPtr& actor : map.Actors)
        if (actor) actors.objects.push_back(ActorObject(*actor, sources, first.sprites));
    // Numbered after null actors have been dropped, so the ids have no gaps: an actor, a null and
    // another actor give ids 1 and 2.
    for (size_t i = 0; i < actors.objects.size(); ++i)
        actors.objects[i].id = static_cast<int>(i) + 1;
    tiled.objectLayers = {std::move(actors)};
    return tiled;
}

}  // namespace kelvarn
