// The demo levels, laid out in code: which background and foreground tile each cell
// shows, the flag values of the background cells, and the actors.
#include "tools/demo/demo_levels.h"

#include <string>
#include <vector>

#include "tools/demo/demo_art.h"
#include "tools/testkit/level_builder.h"

namespace kelvarn::demo {

namespace {

// Flag values of background cells (bits 9-15 of a cell): what the cell is made of.
enum CellFlag : uint16_t {
    kFlagNone = 0,
    kFlagSolid = 1,
    kFlagWater = 2,
    kFlagClimb = 3,
    kFlagHurt = 4,
    kFlagPlatform = 5,
    kFlagTreasure = 6,
};

// A level under construction: cells readable again while the layout is made.
class Layout {
public:
    Layout(int width, int height)
        : width_(width), height_(height), bg_(size_t(width * height)), flags_(bg_.size()),
          fg_(bg_.size()) {}
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    void Bg(int x, int y, uint16_t tile, uint16_t flag = kFlagNone) {
        if (!Inside(x, y)) return;
        bg_[Index(x, y)] = tile;
        flags_[Index(x, y)] = flag;
    }
    void BgRect(int x0, int y0, int x1, int y1, uint16_t tile, uint16_t flag = kFlagNone) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Bg(x, y, tile, flag);
    }
    void Flag(int x, int y, uint16_t flag) {
        if (Inside(x, y)) flags_[Index(x, y)] = flag;
    }
    uint16_t BgAt(int x, int y) const { return Inside(x, y) ? bg_[Index(x, y)] : 0; }
    // A foreground tile (drawn as cell 128 + tile).
    void Fg(int x, int y, uint16_t tile) {
        if (Inside(x, y)) fg_[Index(x, y)] = uint8_t(128 + tile);
    }
    // A bonus tile (cell 1-127).
    void Bonus(int x, int y, uint16_t tile) {
        if (Inside(x, y)) fg_[Index(x, y)] = uint8_t(tile);
    }
    uint8_t FgAt(int x, int y) const { return Inside(x, y) ? fg_[Index(x, y)] : 0; }

    void Actor(uint16_t type, int px, int py, std::string sprite) {
        actors_.push_back({type, uint16_t(px), uint16_t(py), std::move(sprite)});
    }

    void AddTo(testkit::ArchiveWriter& writer, const std::string& name, bool compressed,
               const std::vector<std::string>& spriteNames) const {
        testkit::LevelBuilder level(name);
        level.Size(uint8_t(width_), uint8_t(height_))
            .Tiles(kBgSetName, kFgSetName, kBonusSetName)
            .OtherFiles("DEMO.PAL", "DEMO.SND", "DEMO")
            .BgFlags({1, 0, 0, 0, 0, 0})
            .FgFlags({1, 0})
            .SpriteNames(spriteNames)
            .Compressed(compressed);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                level.Background(x, y, bg_[Index(x, y)], flags_[Index(x, y)]);
                if (fg_[Index(x, y)]) level.Foreground(x, y, fg_[Index(x, y)]);
            }
        for (const auto& a : actors_) level.Actor(a.type, a.x, a.y, a.sprite);
        level.AddTo(writer);
    }

private:
    size_t Index(int x, int y) const { return size_t(y) * size_t(width_) + size_t(x); }
    struct ActorSpot {
        uint16_t type, x, y;
        std::string sprite;
    };
    int width_, height_;
    std::vector<uint16_t> bg_, flags_;
    std::vector<uint8_t> fg_;
    std::vector<ActorSpot> actors_;
};

// Actor types as the demo numbers them.
enum ActorKind : uint16_t { kPlayer = 1, kWalker = 2, kFlyer = 3, kCrawler = 4, kSpirit = 5 };

// Actor positions in map pixels: standing on the top edge of row, centred in column.
int Feet(int column) { return column * 16 + 8; }
int Ground(int row) { return row * 16; }

// Night sky from the top down to row bottom: black with stars, a dithered band, blue.
void NightSky(Layout& l, int bottom, int seed) {
    for (int y = 0; y <= bottom; ++y)
        for (int x = 0; x < l.Width(); ++x) {
            uint16_t tile = kSky4;
            if (y < 10) {
                const uint32_t n = Noise(x, y, seed);
                tile = n % 23 == 0 ? kStarBig : (n % 9 == 0 ? kStarSmall : kSky0);
            } else if (y < 13) {
                tile = uint16_t(kSky1 + (y - 10));
                if (y == 10 && Noise(x, y, seed) % 11 == 0) tile = kStarBlue;
            }
            l.Bg(x, y, tile);
        }
}

void Moon(Layout& l, int x, int y) {
    l.Bg(x, y, kMoonTopLeft);
    l.Bg(x + 1, y, kMoonTopRight);
    l.Bg(x, y + 1, kMoonBottomLeft);
    l.Bg(x + 1, y + 1, kMoonBottomRight);
}

void Cloud(Layout& l, int x, int y) {
    l.Bg(x, y, kCloudLeft);
    l.Bg(x + 1, y, kCloudRight);
}

// A brick house from column x0 to x1 with its roof ledge on row top and its floor on
// row bottom; windows on every third row, a door at doorX.
void House(Layout& l, int x0, int x1, int top, int bottom, int doorX) {
    l.BgRect(x0, top, x1, top, kBrickLedge, kFlagSolid);
    l.BgRect(x0, top + 1, x1, bottom, kBrick);
    for (int y = top + 2; y <= bottom - 2; y += 3)
        for (int x = x0 + 1; x < x1; x += 2)
            l.Bg(x, y, Noise(x, y, 3) % 3 ? kWindowLit : kWindowDark);
    l.Fg(doorX, bottom - 1, kDoorTop);
    l.Fg(doorX, bottom, kDoorBottom);
}

void Town(testkit::ArchiveWriter& writer) {
    Layout l(64, 32);
    const int ground = 24;
    NightSky(l, ground - 1, 1);
    Moon(l, 8, 2);
    Cloud(l, 20, 4);
    Cloud(l, 44, 6);
    Cloud(l, 55, 2);

    House(l, 14, 21, 15, ground - 1, 20);
    House(l, 40, 49, 12, ground - 1, 47);
    House(l, 54, 60, 17, ground - 1, 55);

    // Ground: grass on dirt, a pond, bedrock.
    l.BgRect(0, ground, 63, ground, kGrass, kFlagSolid);
    l.BgRect(0, ground + 1, 63, 31, kDirt);
    l.BgRect(0, 31, 63, 31, kStone);
    l.BgRect(28, ground, 35, ground, kWaterTop, kFlagWater);
    l.BgRect(28, ground + 1, 35, ground + 3, kWater, kFlagWater);

    // Street furniture on the ground row.
    for (int x : {3, 11, 26, 52}) l.Fg(x, ground - 1, kBush);
    for (int x = 5; x <= 8; ++x) l.Fg(x, ground - 1, kFence);
    l.Fg(12, ground - 1, kSign);
    l.Fg(24, ground - 3, kLampTop);
    l.Fg(24, ground - 2, kLampPost);
    l.Fg(24, ground - 1, kLampPost);
    l.Fg(15, ground - 2, kTorch);
    l.Fg(37, ground - 1, kCrate);
    l.Fg(38, ground - 1, kCrate);
    l.Fg(38, ground - 2, kCrate);
    for (int x = 50; x <= 51; ++x) {
        l.Fg(x, ground - 1, kSpikes);
        l.Flag(x, ground - 1, kFlagHurt);
    }

    // A ladder up the tall house and a pipe along its wall.
    for (int y = 12; y <= ground - 1; ++y) {
        l.Fg(39, y, kLadder);
        l.Flag(39, y, kFlagClimb);
    }
    l.Fg(41, 14, kPipeElbow);
    for (int x = 42; x <= 48; ++x) l.Fg(x, 14, kPipeH);
    for (int y = 15; y <= 18; ++y) l.Fg(41, y, kPipeV);

    // A girder over the pond with gems on it; coins along the fence.
    for (int x = 30; x <= 34; ++x) {
        l.Fg(x, 18, kGirder);
        l.Flag(x, 18, kFlagPlatform);
        l.Bonus(x, 17, uint16_t(kGemRed + (x % 3)));
    }
    for (int x = 5; x <= 8; ++x) l.Bonus(x, ground - 3, kCoin);
    l.Bonus(17, 14, kHeart);
    l.Bonus(45, 11, kKey);
    l.Bonus(59, 16, kStar);
    l.Bonus(2, ground - 2, kPotion);

    l.Actor(kPlayer, Feet(4), Ground(ground), "HERO");
    l.Actor(kWalker, Feet(56), Ground(ground), "ROBOT");
    l.Actor(kWalker, Feet(44), Ground(12), "ROBOT");
    l.Actor(kFlyer, Feet(30), Ground(8), "BIRD");
    l.Actor(kFlyer, Feet(50), Ground(5), "BIRD");
    l.Actor(kCrawler, Feet(27), Ground(ground), "SLIME");
    // No sprite entry of this name exists: the viewer shows the name.
    l.Actor(kSpirit, Feet(17), Ground(13), "GHOST");
    l.AddTo(writer, "LEVEL1", false, {"HERO", "ROBOT", "BIRD", "SLIME", "GHOST"});
}

// The cavern: rock grown by a few smoothing passes over noise, lava at the bottom.
void Cavern(testkit::ArchiveWriter& writer) {
    const int w = 128, h = 64;
    std::vector<bool> solid(size_t(w * h));
    auto at = [&](int x, int y) -> std::vector<bool>::reference {
        return solid[size_t(y * w + x)];
    };
    auto isSolid = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h || solid[size_t(y * w + x)];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            at(x, y) = x < 2 || y < 2 || x >= w - 2 || Noise(x, y, 77) % 100 < 45;
    for (int pass = 0; pass < 5; ++pass) {
        std::vector<bool> next = solid;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int around = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if ((dx || dy) && isSolid(x + dx, y + dy)) ++around;
                next[size_t(y * w + x)] = around >= 5 || (around >= 4 && solid[size_t(y * w + x)]);
            }
        solid = std::move(next);
    }
    // The entrance hall and a floor under it, where the hero starts.
    for (int y = 3; y <= 9; ++y)
        for (int x = 3; x <= 14; ++x) at(x, y) = false;
    for (int x = 2; x <= 15; ++x) at(x, 10) = true;
    const int lavaTop = h - 6;

    Layout l(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (isSolid(x, y)) {
                const bool surface = !isSolid(x, y - 1);
                l.Bg(x, y, surface ? kRockMoss : kRock, surface ? kFlagSolid : kFlagNone);
            } else if (y >= lavaTop) {
                l.Bg(x, y, y == lavaTop ? kLavaTop : kLava, kFlagHurt);
            } else {
                const bool onFloor = isSolid(x, y + 1);
                l.Bg(x, y, onFloor && Noise(x, y, 5) % 9 == 0 ? kCrystal : kCaveBack,
                     onFloor && l.BgAt(x, y) == kCrystal ? kFlagTreasure : kFlagNone);
            }
        }
    // Things on the floors and walls of the open cells.
    int actors = 0, birds = 0;
    for (int y = 1; y < lavaTop; ++y)
        for (int x = 1; x < w - 1; ++x) {
            if (isSolid(x, y) || l.BgAt(x, y) == kCrystal) continue;
            const uint32_t n = Noise(x, y, 99);
            const bool onFloor = isSolid(x, y + 1);
            if (onFloor && n % 11 == 0) {
                l.Bonus(x, y, uint16_t(kGemRed + n / 11 % 3));
            } else if (onFloor && n % 17 == 1) {
                l.Fg(x, y, kSpikes);
                l.Flag(x, y, kFlagHurt);
            } else if (onFloor && n % 23 == 2) {
                l.Bonus(x, y, n % 2 ? kCoin : kPotion);
            } else if (isSolid(x - 1, y) && !onFloor && n % 13 == 3) {
                l.Fg(x, y, kTorch);
            } else if (isSolid(x, y - 1) && !onFloor && n % 19 == 4) {
                l.Fg(x, y, kChain);
            }
            if (onFloor && n % 13 == 7 && actors < 40 && x > 16) {
                l.Actor(n % 2 ? kWalker : kCrawler, Feet(x), Ground(y + 1),
                        n % 2 ? "ROBOT" : "SLIME");
                ++actors;
            } else if (!onFloor && n % 211 == 6 && birds < 12) {
                l.Actor(kFlyer, Feet(x), Ground(y) + 8, "BIRD");
                ++birds;
            }
        }
    // A ladder out of the entrance hall to the surface marker above.
    for (int y = 3; y <= 9; ++y) {
        l.Fg(14, y, kLadder);
        l.Flag(14, y, kFlagClimb);
    }
    l.Bonus(6, 9, kKey);
    l.Actor(kPlayer, Feet(5), Ground(10), "HERO");
    l.AddTo(writer, "LEVEL2", true, {"HERO", "ROBOT", "BIRD", "SLIME"});
}

// The vault: a marble hall in gold walls, treasure in rows, the crown in the middle.
void Vault(testkit::ArchiveWriter& writer) {
    Layout l(24, 16);
    l.BgRect(0, 0, 23, 15, kGoldWall, kFlagSolid);
    l.BgRect(1, 1, 22, 13, kMarble);
    l.BgRect(0, 14, 23, 15, kStone, kFlagSolid);
    for (int x = 3; x <= 20; x += 17)
        for (int y = 2; y <= 12; y += 5) l.Fg(x, y, kTorch);
    for (int y = 1; y <= 5; ++y) l.Fg(12, y, kChain);
    for (int x = 5; x <= 18; ++x) {
        l.Bonus(x, 13, uint16_t(kGemRed + x % 3));
        l.Flag(x, 13, kFlagTreasure);
    }
    for (int x = 7; x <= 16; x += 3) l.Bonus(x, 9, kCoin);
    l.Bonus(12, 6, kCrown);
    l.Flag(12, 6, kFlagTreasure);
    for (int x = 9; x <= 15; ++x) {
        l.Fg(x, 7, kGirder);
        l.Flag(x, 7, kFlagPlatform);
    }
    l.Fg(1, 12, kDoorTop);
    l.Fg(1, 13, kDoorBottom);
    l.Actor(kPlayer, Feet(5), Ground(14), "HERO");
    l.Actor(kCrawler, Feet(19), Ground(14), "SLIME");
    l.AddTo(writer, "LEVEL3", true, {"HERO", "SLIME"});
}

}  // namespace

void AddDemoLevels(testkit::ArchiveWriter& writer) {
    Town(writer);
    Cavern(writer);
    Vault(writer);
}

}  // namespace kelvarn::demo
