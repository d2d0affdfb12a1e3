// The demo archive's art: small colour-number pictures drawn in code, the three tile
// sets and the sprites made from them, and their packing into archive entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/testkit/sprite_builder.h"
#include "tools/testkit/tile_set_builder.h"

namespace kelvarn::demo {

using testkit::Bytes;

// Colour numbers of the game palette, and the transparent marker of masked art.
enum Colour : int {
    kClear = -1,
    kBlack = 0,
    kDarkGrey = 1,
    kRed = 2,
    kLightRed = 3,
    kGreen = 4,
    kLightGreen = 5,
    kBrown = 6,
    kYellow = 7,
    kBlue = 8,
    kLightBlue = 9,
    kMagenta = 10,
    kLightMagenta = 11,
    kCyan = 12,
    kLightCyan = 13,
    kLightGrey = 14,
    kWhite = 15,
};

// A picture of colour numbers (kClear: transparent), (0, 0) top left. Drawing outside
// it is ignored.
class Picture {
public:
    Picture(int width, int height, int colour = kClear);
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Get(int x, int y) const;
    void Set(int x, int y, int colour);
    void Fill(int colour);
    // The rectangle with corners (x0, y0) and (x1, y1), both included.
    void Rect(int x0, int y0, int x1, int y1, int colour);
    void Line(int x0, int y0, int x1, int y1, int colour);
    // The pixels whose centres (x + 0.5, y + 0.5) lie within radius r of (cx, cy).
    void Disc(double cx, double cy, double r, int colour);
    // Every transparent pixel next to (4 neighbours) an opaque pixel of another colour
    // than outline gets the outline colour.
    void Outline(int outline);
    // Pastes the opaque pixels of p with its top left at (x, y).
    void Draw(const Picture& p, int x, int y);
    // The 16 x 16 piece with its top left at (x, y).
    Picture Cut(int x, int y, int width = 16, int height = 16) const;

private:
    int width_, height_;
    std::vector<int> pixels_;
};

// A deterministic hash of three numbers, for speckles and scattering.
uint32_t Noise(int a, int b, int c = 0);

// Background tiles (opaque), by frame number.
enum BgTile : uint16_t {
    kSky0,  // black night sky, then four bands dithered towards blue
    kSky1,
    kSky2,
    kSky3,
    kSky4,  // plain blue
    kStarSmall,
    kStarBig,
    kStarBlue,  // a star in the first dithered band
    kMoonTopLeft,
    kMoonTopRight,
    kMoonBottomLeft,
    kMoonBottomRight,
    kCloudLeft,
    kCloudRight,
    kBrick,
    kBrickLedge,
    kWindowLit,
    kWindowDark,
    kWallDark,
    kGrass,
    kDirt,
    kStone,
    kWaterTop,
    kWater,
    kCaveBack,
    kRock,
    kRockMoss,
    kLavaTop,
    kLava,
    kCrystal,
    kMarble,
    kGoldWall,
    kBgTileCount
};

// Foreground tiles (masked); a map cell shows frame n as 128 + n.
enum FgTile : uint16_t {
    kPipeH,
    kPipeV,
    kPipeElbow,
    kLadder,
    kCrate,
    kSpikes,
    kGirder,
    kDoorTop,
    kDoorBottom,
    kBush,
    kFence,
    kSign,
    kTorch,
    kLampTop,
    kLampPost,
    kChain,
    kFgTileCount
};

// Bonus tiles (masked); a map cell shows frame n (1 to 127) as n.
enum BonusTile : uint16_t {
    kGemRed = 1,
    kGemBlue,
    kGemGreen,
    kCoin,
    kKey,
    kHeart,
    kStar,
    kPotion,
    kCrown,
    kBonusTileCount
};

std::vector<Picture> BackgroundTileArt();  // kBgTileCount pictures of 16 x 16
std::vector<Picture> ForegroundTileArt();  // kFgTileCount
std::vector<Picture> BonusTileArt();       // kBonusTileCount, frame 0 empty

// The tile-set entry for count tiles, the art first and transparent (masked) or black
// (unmasked) tiles after it. A masked set stores 1 for transparent mask bits.
Bytes TileSetEntry(const std::vector<Picture>& art, int count, bool masked);

// A sprite: one or more frames of equal size and the hot spot, the pixel that lies on
// the actor's position.
struct SpriteArt {
    std::string name;
    std::vector<Picture> frames;
    int hotX = 0, hotY = 0;
};
std::vector<SpriteArt> SpriteArtList();
// The sprite entry: one record per frame, the mask as the first plane record (flags 0),
// then one plane record per colour bit.
Bytes SpriteEntry(const SpriteArt& sprite);

}  // namespace kelvarn::demo
