// Telling a level map's tile sets apart: by the export's file names wherever they are
// referred to from, by place for names that are not the export's, and the refusals.
#include "import/map_tilesets.h"

#include <gtest/gtest.h>

namespace kelvarn {
namespace {

LevelSetNames Names() {
    LevelSetNames names;
    const char* files[kMapSetKinds] = {"BG.tsx", "FG.tsx", "", "flags.tsx", "sprites.tsx"};
    const int counts[kMapSetKinds] = {520, 140, 140, 128, 3};
    for (int k = 0; k < kMapSetKinds; ++k) {
        names.files[k] = files[k];
        names.tileCounts[k] = counts[k];
    }
    names.foreign = {"OTHER.tsx"};
    return names;
}

std::vector<MapSetKind> Kinds(const MapSetRecognition& r) {
    std::vector<MapSetKind> kinds;
    for (const MapSet& set : r.sets) kinds.push_back(set.kind);
    return kinds;
}

TEST(MapTilesetsTest, ByFileNameInAnyFolderAndInAnyOrder) {
    const MapSetRecognition r = RecogniseMapSets(
        {{800, "x/sprites.tsx"}, {1, "../../tilesets/BG.tsx"}, {661, "flags.tsx"}, {521, "FG.tsx"}},
        Names(), "L1");
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(Kinds(r), (std::vector<MapSetKind>{MapSetKind::Background, MapSetKind::Foreground,
                                                 MapSetKind::Flags, MapSetKind::Sprites}));
    std::string error;
    EXPECT_EQ(TileOfGid(r.sets, 530, error), (MapTile{MapSetKind::Foreground, 9}));
    EXPECT_EQ(TileOfGid(r.sets, 0, error), std::nullopt);
    EXPECT_EQ(error, "");
    EXPECT_EQ(TileOfGid(r.sets, 795, error), std::nullopt);  // past the flags, before the sprites
    EXPECT_EQ(error, "tile number 795 lies in none of the map's tile sets");
}

TEST(MapTilesetsTest, NamesThatAreNotTheExportsTakeTheNextKindByPlace) {
    // The background renamed, the flags renamed: the kinds left in the export's order,
    // skipping the bonus set that the level lacks.
    const MapSetRecognition r = RecogniseMapSets(
        {{1, "mine.tsx"}, {521, "FG.tsx"}, {661, "digits.tsx"}, {789, "sprites.tsx"}}, Names(),
        "L1");
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(Kinds(r), (std::vector<MapSetKind>{MapSetKind::Background, MapSetKind::Foreground,
                                                 MapSetKind::Flags, MapSetKind::Sprites}));
}

TEST(MapTilesetsTest, Refusals) {
    const struct {
        std::vector<TiledTilesetRef> refs;
        const char* error;
    } cases[] = {
        {{{1, "BG.tsx"}, {521, "OTHER.tsx"}},
         "the map uses the tile set OTHER.tsx, which is not one of level L1's"},
        {{{1, "BG.tsx"}, {600, "../BG.tsx"}},
         "the map uses the background tile set twice (BG.tsx)"},
        {{{1, "BG.tsx"}, {100, "FG.tsx"}},
         "the tile sets BG.tsx and FG.tsx overlap in the map's tile numbers"},
        {{{1, "a.tsx"}, {600, "b.tsx"}, {800, "c.tsx"}, {1000, "d.tsx"}, {1200, "e.tsx"}},
         "the map uses the tile set e.tsx, which is not one of level L1's"},
    };
    for (const auto& c : cases) EXPECT_EQ(RecogniseMapSets(c.refs, Names(), "L1").error, c.error);
}

}  // namespace
}  // namespace kelvarn
