// The demo archive's art, drawn in code with the sixteen game colours: night sky, town,
// water and cavern tiles, masked pipes, ladders and crates, gems and coins, and the
// hero, robot, bird and slime sprites.
#include "tools/demo/demo_art.h"

#include <cmath>
#include <stdexcept>

namespace kelvarn::demo {

// Draws tiles and sprites as small grids of colour numbers and packs them into archive entries.
// Picture supplies the drawing steps, and one function per motif combines them, with later steps
// painting over earlier ones. The list functions place the finished pictures at their tile indexes
// or with their sprite names, and TileSetEntry and SpriteEntry turn them into bytes through the
// testkit. kClear marks a pixel without colour all along that path and becomes the mask at the
// end. Nothing random is used: textures come from Noise, which depends on its arguments alone, so
// repeated runs draw the same art.
Picture::Picture(int width, int height, int colour)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height), colour) {}

// Outside the picture everything reads as kClear. The neighbour tests in Outline, Cloud and Bush
// depend on this, since they look past the edges without checking bounds.
int Picture::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kClear;
    return pixels_[size_t(y) * size_t(width_) + size_t(x)];
}

// Pixels outside are dropped, so shapes may run over the edge and are simply clipped. Without the
// test a negative x would land in the row above or before the buffer.
void Picture::Set(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[size_t(y) * size_t(width_) + size_t(x)] = colour;
}

void Picture::Fill(int colour) { pixels_.assign(pixels_.size(), colour); }

// Both corners are included: Rect(0, 0, 15, 2) paints 16 x 3 pixels. When an end lies before its
// start nothing is painted, which Heart relies on for its last row.
void Picture::Rect(int x0, int y0, int x1, int y1, int colour) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) Set(x, y, colour);
}

// Bresenham's line in integers, both ends included and in any direction. dy is kept negative so
// that one error term serves both axes. Line(9, 3, 12, 5) starts with dx 3, dy -2 and err 1 and
// paints (9,3), (10,4), (11,4) and (12,5).
void Picture::Line(int x0, int y0, int x1, int y1, int colour) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Set(x0, y0, colour);
        if (x0 == x1 && y0 == y1) return;
        // Taken once before both tests, because the x step changes err and the y test must still
        // see the old value. Both steps may happen in one round, which gives a diagonal move.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Picture::Disc(double cx, double cy, double r, int colour) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // Distances are measured from pixel centres, so a whole-number centre lies between
            // pixels and gives an even width. With centre 8 and radius 2.6, the row at y 8 covers
            // x 5 to 10: the outermost offsets are 2.5 and 0.5, and 6.25 + 0.25 is below 6.76.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy <= r * r) Set(x, y, colour);
        }
}

// Colours the clear pixels that have a drawn pixel beside, above or below them; diagonal
// neighbours do not count. Pixels already in the outline colour do not count either, so black
// details get no black line of their own and a second call with the same colour adds nothing. A
// shape that touches the picture's edge gets no line there, which lets neighbouring tiles join.
void Picture::Outline(int outline) {
    Picture before = *this;
    auto opaque = [&](int x, int y) {
        const int c = before.Get(x, y);
        return c != kClear && c != outline;
    };
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (before.Get(x, y) == kClear &&
                (opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1)))
                Set(x, y, outline);
}

// Clear pixels of p leave the target as it was, and parts that fall outside are clipped by Set.
void Picture::Draw(const Picture& p, int x, int y) {
    for (int py = 0; py < p.Height(); ++py)
        for (int px = 0; px < p.Width(); ++px)
            if (p.Get(px, py) != kClear) Set(x + px, y + py, p.Get(px, py));
}

// An area that reaches past the source is filled with kClear there, since Get supplies it.
Picture Picture::Cut(int x, int y, int width, int height) const {
    Picture out(width, height);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) out.Set(px, py, Get(x + px, y + py));
    return out;
}

uint32_t Noise(int a, int b, int c) {
    // The sums and products are unsigned, so they wrap modulo 2^32 by definition, where signed
    // ones would overflow. Callers take a remainder of the result to get odds, such as one pixel
    // in about 19, and pass different third arguments to get unrelated patterns.
    uint32_t h = uint32_t(a) * 374761393u + uint32_t(b) * 668265263u + uint32_t(c) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

namespace {

// The 4 x 4 ordered-dither thresholds 0-15.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Pixel art from rows of letters: . clear, k black, g dark grey, r red, R light red,
// G green, L light green, n brown, y yellow, b blue, B light blue, m magenta,
// M light magenta, c cyan, C light cyan, w light grey, W white.
Picture FromRows(const std::vector<std::string>& rows) {
    // The first row sets the width that the other rows must match; an empty list gives an empty
    // picture.
    const int width = rows.empty() ? 0 : int(rows[0].size());
    Picture out(width, int(rows.size()));
    // A letter's position is its colour number: k gives 0, n gives 6 and W gives 15. The order is
    // therefore fixed by the palette and must not be rearranged to suit the legend.
    const std::string letters = "kgrRGLnybBmMcCwW";
    for (size_t y = 0; y < rows.size(); ++y) {
        if (int(rows[y].size()) != width) throw std::logic_error("ragged pixel art");
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const char ch = rows[y][x];
            // Dots are skipped, so these pixels keep the clear colour the new picture starts with.
            if (ch == '.') continue;
            const size_t colour = letters.find(ch);
            if (colour == std::string::npos) throw std::logic_error("unknown art letter");
            out.Set(int(x), int(y), int(colour));
        }
    }
    return out;
}

// ---- background ----

// Night sky band 0 (black) to 4 (blue); bands 1-3 dither from black to blue over their
// 48 rows.
int SkyPixel(int band, int x, int y) {
    if (band <= 0) return kBlack;
    if (band >= 4) return kBlue;
    // The level is the number of the 16 thresholds that turn blue, growing by one every three rows
    // across the bands. Band 1 starts at 0, band 2 at 16 / 3 = 5, and band 3 ends at 47 / 3 = 15,
    // just short of solid blue. Because 16 is a multiple of 4, the dither pattern runs on unbroken
    // from tile to tile.
    const int level = ((band - 1) * 16 + y) / 3;
    return kBayer[y % 4][x % 4] < level ? kBlue : kBlack;
}

Picture Sky(int band) {
    Picture p(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) p.Set(x, y, SkyPixel(band, x, y));
    return p;
}

void TwinkleStar(Picture& p, int x, int y, int core, int arms) {
    p.Set(x, y, core);
    p.Set(x - 1, y, arms);
    p.Set(x + 1, y, arms);
    p.Set(x, y - 1, arms);
    p.Set(x, y + 1, arms);
}

// The 32 x 32 full moon on black sky with a faint blue halo.
Picture Moon() {
    Picture p(32, 32, kBlack);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const double d = std::hypot(x + 0.5 - 16, y + 0.5 - 16);
            // The halo begins where the disc of radius 12.5 ends, and thresholds below 5 colour
            // about 5 in 16 of its pixels.
            if (d > 12.5 && d < 15.0 && kBayer[y % 4][x % 4] < 5) p.Set(x, y, kBlue);
        }
    // Order matters: the white disc sits up and left of the grey one and leaves a grey shadow at
    // the lower right, then the craters go on top. The white disc stays inside the grey one,
    // reaching 11 + 1.41 = 12.41 from its centre.
    p.Disc(16, 16, 12.5, kLightGrey);
    p.Disc(15, 15, 11.0, kWhite);
    p.Disc(12, 12, 2.4, kLightGrey);
    p.Disc(20.5, 18.5, 1.8, kLightGrey);
    p.Disc(14, 21, 1.4, kLightGrey);
    p.Disc(21, 10.5, 1.6, kLightGrey);
    p.Disc(9.5, 17, 1.2, kLightGrey);
    return p;
}

// A 32 x 16 cloud on black sky: dark grey puffs lit from above.
Picture Cloud() {
    Picture shape(32, 16);
    shape.Disc(8, 10, 4.5, kDarkGrey);
    shape.Disc(15, 7.5, 6.0, kDarkGrey);
    shape.Disc(23, 9, 5.0, kDarkGrey);
    shape.Disc(28, 11, 3.5, kDarkGrey);
    shape.Rect(5, 11, 29, 13, kDarkGrey);
    for (int x = 0; x < 32; ++x) shape.Rect(x, 14, x, 15, kClear);
    Picture p(32, 16, kBlack);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            if (shape.Get(x, y) == kClear) continue;
            // A pixel is lit when one of the two pixels above it is clear, which gives a rim two
            // pixels deep. The puffs are drawn into a separate shape so that clear can be told
            // from the black sky.
            const bool rim = shape.Get(x, y - 1) == kClear || shape.Get(x, y - 2) == kClear;
            p.Set(x, y, rim ? kLightGrey : kDarkGrey);
        }
    return p;
}

// Bricks of 8 x 4 in running bond: face, mortar, lit top edge, and a few odd bricks.
Picture Bricks(int face, int mortar, int light, int odd, int yOffset = 0) {
    Picture p(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The offset moves the courses up: with 0 the mortar rows are 3, 7, 11 and 15, with 1
            // they are 2, 6, 10 and 14.
            const int by = y + yOffset;
            const int row = by / 4;
            const int jointX = (row % 2) * 4;
            // Odd courses are shifted by half a brick. Adding 16 keeps the value from going
            // negative, where % would give a negative remainder. The upright joint, bx 7, falls at
            // x 7 and 15 in even courses and at x 3 and 11 in odd ones.
            const int bx = (x + 16 - jointX) % 8;
            int c = face;
            // Mortar is tested first, so neither the lit edge nor an odd pixel can break a joint.
            if (by % 4 == 3 || bx == 7)
                c = mortar;
            else if (by % 4 == 0 && bx > 0 && bx < 4)
                c = light;
            else if (Noise(x, y, 17 + row) % 19 == 0)
                c = odd;
            p.Set(x, y, c);
        }
    return p;
}

Picture RedBrick() { return Bricks(kRed, kDarkGrey, kLightRed, kBrown); }

Picture BrickLedge() {
    Picture p = Bricks(kRed, kDarkGrey, kLightRed, kBrown, 1);
    // The ledge and its shadow cover the four top rows, including the first mortar row of the
    // shifted bricks.
    p.Rect(0, 0, 15, 2, kLightGrey);
    for (int x = 0; x < 16; x += 3) p.Set(x, 0, kWhite);
    p.Rect(0, 3, 15, 3, kDarkGrey);
    p.Set(7, 1, kDarkGrey);
    p.Set(15, 1, kDarkGrey);
    return p;
}

Picture Window(bool lit) {
    Picture p = RedBrick();
    p.Rect(3, 2, 12, 13, kBrown);
    for (int y = 3; y <= 12; ++y)
        for (int x = 4; x <= 11; ++x) {
            int c = kYellow;
            if (!lit) {
                // The limit grows from 1 in row 3 to 10 in row 12, so the dark glass turns bluer
                // downwards; the two diagonals in the next line are a reflection across it.
                c = kBayer[y % 4][x % 4] < (y - 2) ? kBlue : kBlack;
                if (x + y == 12 || x + y == 13) c = kLightBlue;
            }
            p.Set(x, y, c);
        }
    if (lit) {
        p.Set(5, 4, kWhite);
        p.Set(6, 4, kWhite);
        p.Set(5, 5, kWhite);
    }
    // The bars go on after the glass and its highlights, cutting it into four panes of 3 x 4
    // pixels.
    p.Rect(7, 3, 8, 12, kBrown);
    p.Rect(4, 7, 11, 8, kBrown);
    p.Rect(2, 14, 13, 14, kLightGrey);
    p.Rect(2, 15, 13, 15, kDarkGrey);
    return p;
}

// Works on its own copy and leaves the rows above fromY alone, so Grass can draw its blades and
// turf there.
Picture DirtPixels(Picture p, int fromY) {
    for (int y = fromY; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint32_t n = Noise(x, y, 5);
            int c = kBrown;
            // The first matching remainder wins. A noise value of 24, for example, leaves 2 for 11
            // and 1 for 23, so it gives black.
            if (n % 11 == 0)
                c = kDarkGrey;
            else if (n % 23 == 1)
                c = kBlack;
            else if (n % 29 == 2)
                c = kRed;
            else if (n % 37 == 3)
                c = kLightGrey;
            p.Set(x, y, c);
        }
    return p;
}

Picture Dirt() { return DirtPixels(Picture(16, 16), 0); }

// Grass blades against the blue sky, then turf and dirt.
Picture Grass() {
    Picture p = DirtPixels(Picture(16, 16), 6);
    for (int x = 0; x < 16; ++x) {
        // Blades are 1 to 4 pixels high and end at row 3: a height of 1 fills row 3 and a height
        // of 4 reaches row 0. The blue behind them is the colour of sky band 4, so the tile joins
        // the bottom of the sky.
        const int blade = 1 + int(Noise(x, 3, 9) % 4);
        for (int y = 0; y < 4; ++y)
            p.Set(x, y, y >= 4 - blade ? ((x + y) % 3 == 0 ? kGreen : kLightGreen) : kBlue);
        p.Rect(x, 4, x, 5, Noise(x, 4, 9) % 3 == 0 ? kGreen : kLightGreen);
        if (Noise(x, 6, 9) % 2) p.Set(x, 6, kGreen);
    }
    return p;
}

Picture Stone() {
    Picture p(16, 16, kLightGrey);
    p.Rect(0, 0, 15, 0, kWhite);
    p.Rect(0, 0, 0, 15, kWhite);
    // The dark edges come after the white ones, so the two shared corners are dark and the light
    // seems to come from the upper left.
    p.Rect(0, 15, 15, 15, kDarkGrey);
    p.Rect(15, 0, 15, 15, kDarkGrey);
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 15; ++x)
            if (Noise(x, y, 11) % 9 == 0) p.Set(x, y, kDarkGrey);
    p.Line(4, 5, 7, 8, kDarkGrey);
    p.Line(7, 8, 7, 11, kDarkGrey);
    return p;
}

int WaterPixel(int x, int y) {
    // Ripples three pixels long lie in rows 2, 8 and 14, each row moved on by a term of 5: row 2
    // has them at x 0 and 8, row 8 at x 3 and 11. The spacing of 8 divides the tile width, so they
    // continue across tiles.
    if (y % 6 == 2 && (x + y / 6 * 5) % 8 < 3) return kLightCyan;
    // The limit y / 3 rises from 0 to 5, so the water darkens downwards but stays mostly cyan.
    return kBayer[y % 4][x % 4] < y / 3 ? kBlue : kCyan;
}

Picture Water(bool surface) {
    Picture p(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) p.Set(x, y, WaterPixel(x, y));
    if (surface) {
        for (int x = 0; x < 16; ++x) {
            // One full wave spans the 16 columns, so the right edge meets the left edge of the
            // next tile. Rounding puts the crest between rows 2 and 6, which leaves room for the
            // cyan row below it.
            const int crest = 4 + int(std::lround(1.5 * std::sin(x * 3.14159265 / 8)));
            for (int y = 0; y < crest; ++y) p.Set(x, y, kBlue);
            p.Set(x, crest, kWhite);
            p.Set(x, crest + 1, kLightCyan);
        }
    }
    return p;
}

Picture CaveBack() {
    Picture p(16, 16, kBlack);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint32_t n = Noise(x, y, 21);
            if (n % 13 == 0) p.Set(x, y, kDarkGrey);
            if (n % 97 == 5) p.Set(x, y, kBrown);
        }
    return p;
}

Picture Rock() {
    Picture p(16, 16, kDarkGrey);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint32_t n = Noise(x, y, 31);
            // Light specks stop at the diagonal x + y = 20, which leaves the lower right corner
            // darker.
            if (n % 7 == 0 && x + y < 20) p.Set(x, y, kLightGrey);
            if (n % 17 == 1) p.Set(x, y, kBrown);
        }
    p.Line(2, 3, 6, 6, kBlack);
    p.Line(6, 6, 5, 11, kBlack);
    p.Line(10, 1, 12, 5, kBlack);
    p.Line(12, 5, 15, 7, kBlack);
    p.Line(9, 12, 14, 14, kBlack);
    return p;
}

Picture RockMoss() {
    Picture p = Rock();
    for (int x = 0; x < 16; ++x) {
        // Moss hangs 3 to 5 rows down from row 2, and blades rise 0 to 2 rows above it. It is
        // painted over the finished rock, so it also hides the tops of the cracks.
        const int depth = 3 + int(Noise(x, 1, 41) % 3);
        const int blade = int(Noise(x, 2, 41) % 3);
        for (int y = 0; y < 2; ++y) p.Set(x, y, y >= 2 - blade ? kLightGreen : kBlack);
        for (int y = 2; y < 2 + depth; ++y) p.Set(x, y, (x + y) % 4 == 0 ? kLightGreen : kGreen);
    }
    return p;
}

int LavaPixel(int x, int y) {
    // Halving both coordinates gives blocks of 2 x 2 pixels the same value, so the lava looks
    // coarser than the other textures.
    const uint32_t n = Noise(x / 2, y / 2, 51);
    if (n % 7 == 0) return kYellow;
    if (n % 3 == 0) return kLightRed;
    return kRed;
}

Picture Lava(bool surface) {
    Picture p(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) p.Set(x, y, LavaPixel(x, y));
    if (surface) {
        for (int x = 0; x < 16; ++x) {
            // The wave repeats every 8 columns, so tiles join, and the crest stays between rows 6
            // and 8.
            const int crest = 7 + int(std::lround(1.2 * std::sin(x * 3.14159265 / 4)));
            for (int y = 0; y < crest; ++y)
                p.Set(x, y, kBayer[y % 4][x % 4] < y - 1 ? kRed : kBlack);
            p.Set(x, crest, kYellow);
            p.Set(x, crest + 1, kYellow);
        }
    }
    return p;
}

Picture Crystal() {
    Picture p = CaveBack();
    auto shard = [&](int cx, int top, int bottom, int half) {
        for (int y = top; y <= bottom; ++y) {
            // The distance to the nearer tip limits the half-width, so a shard is pointed at both
            // ends. For shard(9, 2, 15, 3), row 2 is one pixel wide, row 5 reaches the full 7 and
            // row 15 is one pixel again.
            const int t = std::min(y - top, bottom - y);
            const int w = std::min(half, t);
            for (int x = cx - w; x <= cx + w; ++x)
                p.Set(x, y, x < cx ? kLightMagenta : (x == cx ? kWhite : kMagenta));
        }
    };
    shard(4, 6, 15, 2);
    // The tall middle shard overlaps its left neighbour, and the last one overlaps the middle,
    // because later shards are painted in front.
    shard(9, 2, 15, 3);
    shard(13, 9, 15, 2);
    p.Set(9, 4, kWhite);
    return p;
}

Picture Marble() {
    Picture p(16, 16, kLightGrey);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The sum x + y makes diagonal bands and the inner sine bends them. Limits close to 1
            // and -1 keep just the peaks, which appear as thin veins.
            const double v = std::sin((x + y) * 0.55 + std::sin(y * 0.7) * 1.5);
            if (v > 0.93) p.Set(x, y, kWhite);
            if (v < -0.96) p.Set(x, y, kDarkGrey);
        }
    p.Rect(0, 0, 15, 0, kWhite);
    p.Rect(0, 15, 15, 15, kDarkGrey);
    p.Rect(15, 0, 15, 15, kDarkGrey);
    return p;
}

// ---- foreground ----

// The colour of a pipe's row 3-12 across its width, lit from the top.
int PipeShade(int row) {
    static const int shades[10] = {kBlack,  kLightGreen, kLightGreen, kGreen,    kGreen,
                                   kGreen,  kGreen,      kDarkGrey,   kDarkGrey, kBlack};
    // Row 3 takes the first shade and row 12 the tenth; the test keeps the index inside the table
    // and makes the rest of the tile clear.
    return row >= 3 && row <= 12 ? shades[row - 3] : kClear;
}

Picture PipeH() {
    Picture p(16, 16);
    for (int y = 3; y <= 12; ++y)
        for (int x = 0; x < 16; ++x) p.Set(x, y, PipeShade(y));
    // A dark seam at the left end, so a run of pipe tiles shows its joints.
    p.Rect(0, 4, 0, 10, kDarkGrey);
    return p;
}

Picture PipeV() {
    Picture h = PipeH(), p(16, 16);
    // x and y are swapped when reading, so the light along the top becomes light along the left
    // and the seam moves to the top row.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) p.Set(x, y, h.Get(y, x));
    return p;
}

// A bend from the right edge down to the bottom edge.
Picture PipeElbow() {
    Picture p(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Distance from the lower right corner takes the place of the row, so the shading
            // follows the curve. At (15, 3) the distance is about 12.51, which gives row 3, the
            // same shade PipeH has there; the bottom edge meets PipeV in the same way.
            const double d = std::hypot(x + 0.5 - 16, y + 0.5 - 16);
            const int row = int(std::floor(16 - d));
            if (d >= 3.0 && d <= 13.0) p.Set(x, y, PipeShade(row));
        }
    return p;
}

Picture Ladder() {
    Picture p(16, 16);
    p.Rect(2, 0, 3, 15, kBrown);
    p.Rect(12, 0, 13, 15, kBrown);
    p.Rect(2, 0, 2, 15, kYellow);
    p.Rect(12, 0, 12, 15, kYellow);
    // Rungs start at rows 3 and 11. The step of 8 divides the tile height, so the spacing holds
    // when ladders are stacked.
    for (int y = 3; y < 16; y += 8) {
        p.Rect(4, y, 11, y, kYellow);
        p.Rect(4, y + 1, 11, y + 1, kBrown);
    }
    p.Outline(kBlack);
    return p;
}

Picture Crate() {
    Picture p(16, 16, kBrown);
    p.Rect(1, 1, 14, 2, kYellow);
    p.Rect(1, 13, 14, 14, kYellow);
    p.Rect(1, 1, 2, 14, kYellow);
    p.Rect(13, 1, 14, 14, kYellow);
    for (int x = 3; x <= 12; ++x) {
        if (x % 5 != 0) p.Set(x, 6, kDarkGrey);
        if (x % 4 != 1) p.Set(x, 10, kDarkGrey);
    }
    // The brace is the two diagonals where x + y is 15 and 16. The brown line at 14 then wipes the
    // wood grain off its upper side.
    p.Line(3, 12, 12, 3, kYellow);
    p.Line(4, 12, 12, 4, kYellow);
    p.Line(3, 11, 11, 3, kBrown);
    for (int i : {2, 13}) {
        p.Set(i, 2, kDarkGrey);
        p.Set(i, 13, kDarkGrey);
    }
    // No pixel is clear here, so Outline would find nothing to fill; the black frame is painted
    // over the outermost pixels instead.
    p.Rect(0, 0, 15, 0, kBlack);
    p.Rect(0, 15, 15, 15, kBlack);
    p.Rect(0, 0, 0, 15, kBlack);
    p.Rect(15, 0, 15, 15, kBlack);
    return p;
}

Picture Spikes() {
    Picture p(16, 16);
    for (int i = 0; i < 4; ++i) {
        const double cx = i * 4 + 2.0;
        for (int y = 6; y < 14; ++y)
            for (int x = i * 4; x < i * 4 + 4; ++x) {
                const double off = x + 0.5 - cx;
                // The half-width is (y - 5) / 4 and the offsets are 0.5 and 1.5 to either side. A
                // spike is thus two pixels wide from row 7 and four wide from row 11.
                if (std::abs(off) <= (y - 5) * 2.0 / 8.0)
                    p.Set(x, y, y == 6 ? kWhite : (off < 0 ? kWhite : kLightGrey));
            }
    }
    p.Rect(0, 14, 15, 14, kLightGrey);
    p.Rect(0, 15, 15, 15, kDarkGrey);
    p.Outline(kBlack);
    return p;
}

Picture Girder() {
    Picture p(16, 16);
    p.Rect(0, 1, 15, 1, kLightRed);
    p.Rect(0, 2, 15, 2, kRed);
    p.Rect(0, 7, 15, 7, kRed);
    p.Rect(0, 8, 15, 8, kRed);
    for (int y = 3; y <= 6; ++y)
        for (int x = 0; x < 16; ++x)
            if ((x + y) % 8 == 0 || (x - y + 16) % 8 == 0) p.Set(x, y, kRed);
    p.Outline(kBlack);
    return p;
}

Picture DoorTop() {
    Picture p(16, 16);
    p.Disc(8, 9, 6.5, kBrown);
    p.Rect(2, 9, 13, 15, kBrown);
    for (int y = 3; y < 16; ++y)
        for (int x : {5, 8, 11})
            if (p.Get(x, y) == kBrown) p.Set(x, y, kBlack);
    p.Outline(kLightGrey);
    // The second outline sees the grey one as drawn pixels and goes around it, so the door gets a
    // grey frame with a black edge.
    p.Outline(kBlack);
    return p;
}

Picture DoorBottom() {
    Picture p(16, 16);
    p.Rect(2, 0, 13, 13, kBrown);
    for (int y = 0; y <= 13; ++y)
        for (int x : {5, 8, 11}) p.Set(x, y, kBlack);
    p.Rect(11, 6, 12, 7, kYellow);
    // The frame is drawn by hand in the columns where DoorTop's two outlines fall: grey at 1 and
    // 14, black at 0 and 15. The plank lines also share DoorTop's columns, so the halves join.
    p.Rect(1, 0, 1, 13, kLightGrey);
    p.Rect(14, 0, 14, 13, kLightGrey);
    p.Rect(0, 14, 15, 14, kLightGrey);
    p.Rect(0, 15, 15, 15, kDarkGrey);
    p.Rect(0, 0, 0, 13, kBlack);
    p.Rect(15, 0, 15, 13, kBlack);
    return p;
}

Picture Bush() {
    Picture p(16, 16);
    p.Disc(4.5, 11, 4.5, kGreen);
    p.Disc(11.5, 10.5, 4.5, kGreen);
    p.Disc(8, 7, 5, kGreen);
    p.Rect(1, 14, 15, 15, kGreen);
    // Leaves near a clear pixel above or to the left are lit, about two in three of them. Changing
    // the picture during the scan does no harm, since the neighbour tests look for clear pixels
    // and none are added or removed.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (p.Get(x, y) == kGreen && (p.Get(x, y - 2) == kClear || p.Get(x - 2, y) == kClear) &&
                Noise(x, y, 61) % 3 != 0)
                p.Set(x, y, kLightGreen);
    p.Outline(kBlack);
    return p;
}

Picture Fence() {
    Picture p(16, 16);
    for (int x0 : {1, 6, 11}) {
        p.Rect(x0, 4, x0 + 2, 15, kWhite);
        p.Rect(x0 + 2, 4, x0 + 2, 15, kLightGrey);
        p.Set(x0 + 1, 3, kWhite);
    }
    // The rails cross in front of the pickets and run the full width, so fence tiles join.
    p.Rect(0, 7, 15, 8, kLightGrey);
    p.Rect(0, 12, 15, 13, kLightGrey);
    p.Outline(kBlack);
    return p;
}

Picture Sign() {
    Picture p(16, 16);
    p.Rect(7, 9, 8, 15, kBrown);
    p.Rect(1, 2, 14, 9, kYellow);
    p.Rect(2, 3, 13, 8, kBrown);
    p.Rect(4, 5, 10, 6, kWhite);
    p.Line(9, 3, 12, 5, kWhite);
    p.Line(12, 6, 9, 8, kWhite);
    p.Rect(11, 5, 12, 6, kWhite);
    p.Outline(kBlack);
    return p;
}

Picture Torch() {
    Picture p(16, 16);
    p.Rect(7, 8, 8, 15, kBrown);
    p.Rect(6, 8, 9, 8, kDarkGrey);
    // The flame is layered from the outside in, red, light red and yellow; another order would
    // bury the smaller discs.
    p.Disc(8, 5.5, 3.2, kRed);
    p.Line(8, 0, 8, 3, kRed);
    p.Disc(8, 5.5, 2.2, kLightRed);
    p.Disc(8, 6, 1.3, kYellow);
    p.Outline(kBlack);
    return p;
}

Picture LampTop() {
    Picture p(16, 16);
    p.Rect(4, 1, 11, 2, kDarkGrey);
    p.Rect(5, 3, 10, 11, kYellow);
    p.Rect(5, 3, 5, 11, kDarkGrey);
    p.Rect(10, 3, 10, 11, kDarkGrey);
    p.Rect(6, 4, 6, 6, kWhite);
    p.Rect(4, 12, 11, 12, kDarkGrey);
    // The post uses columns 7 and 8 down to the last row, where LampPost takes it up in the same
    // columns.
    p.Rect(7, 13, 8, 15, kDarkGrey);
    p.Outline(kBlack);
    return p;
}

Picture LampPost() {
    Picture p(16, 16);
    p.Rect(7, 0, 8, 15, kDarkGrey);
    p.Rect(7, 0, 7, 12, kLightGrey);
    p.Rect(5, 13, 10, 15, kDarkGrey);
    p.Outline(kBlack);
    return p;
}

Picture Chain() {
    Picture p(16, 16);
    // Links repeat every 8 rows, five rows of ring and three of connecting piece, so chains can be
    // stacked without a gap.
    for (int y0 = 0; y0 < 16; y0 += 8) {
        p.Rect(6, y0, 9, y0, kDarkGrey);
        p.Rect(6, y0 + 4, 9, y0 + 4, kDarkGrey);
        p.Rect(6, y0, 6, y0 + 4, kLightGrey);
        p.Rect(9, y0, 9, y0 + 4, kDarkGrey);
        p.Rect(7, y0 + 5, 8, y0 + 7, kBlack);
    }
    return p;
}

// ---- bonus ----

Picture Gem(int light, int mid, int dark) {
    Picture p(16, 16);
    for (int y = 3; y <= 13; ++y) {
        // The upper part widens from 3 to 6 and the lower part narrows to 0. Row 3 is 6 pixels
        // wide, row 6 is 12, and row 12, with a half-width of about 0.86, is 2.
        const double half = y <= 6 ? 3.0 + (y - 3) : 6.0 - (y - 6) * 6.0 / 7.0;
        for (int x = 0; x < 16; ++x) {
            const double off = x + 0.5 - 8.0;
            if (std::abs(off) > half) continue;
            int c = mid;
            if (y <= 6) c = off < -1 ? light : (off > 1 ? mid : kWhite);
            else c = off < 0 ? mid : dark;
            p.Set(x, y, c);
        }
    }
    p.Set(5, 4, kWhite);
    p.Outline(kBlack);
    return p;
}

Picture Coin() {
    Picture p(16, 16);
    p.Disc(8, 8, 6.5, kBrown);
    // Smaller discs leave rings of the colours below them. This one is moved up and left, so the
    // brown rim is thicker at the lower right.
    p.Disc(7.6, 7.6, 5.6, kYellow);
    p.Disc(8, 8, 3.6, kBrown);
    p.Disc(8, 8, 2.6, kYellow);
    p.Set(5, 4, kWhite);
    p.Set(4, 5, kWhite);
    p.Outline(kBlack);
    return p;
}

Picture Key() {
    return FromRows({
        "................",
        "...kkkk.........",
        "..kyyyyk........",
        ".kyWkkyyk.......",
        ".kyk..kyk.......",
        ".kyk..kyk.......",
        ".kyykkyyk.......",
        "..kyyyyyykkkkkk.",
        "...kkkkyyyyyyyyk",
        ".......kkkykykyk",
        ".........kykkyk.",
        ".........kyk.kk.",
        "..........k.....",
        "................",
        "................",
        "................",
    });
}

Picture Heart() {
    Picture p(16, 16);
    p.Disc(5.5, 6.5, 3.3, kLightRed);
    p.Disc(10.5, 6.5, 3.3, kLightRed);
    for (int y = 6; y <= 13; ++y) {
        // Row 6 covers x 1 to 14 and row 12 covers x 7 and 8. In row 13 half is 0, so the
        // rectangle runs from 8 to 7 and paints nothing.
        const int half = 13 - y;
        p.Rect(8 - half, y, 7 + half, y, kLightRed);
    }
    for (int y = 8; y <= 12; ++y) p.Rect(8, y, 7 + (13 - y), y, kRed);
    p.Set(4, 5, kWhite);
    p.Set(5, 4, kWhite);
    p.Outline(kBlack);
    return p;
}

Picture Star() {
    Picture p(16, 16);
    // Five-pointed star: inside when within the polygon of ten alternating radii.
    double px[10], py[10];
    for (int i = 0; i < 10; ++i) {
        // The ten corners are 36 degrees apart, starting straight up, with even ones on the outer
        // radius and odd ones on the inner.
        const double a = -3.14159265 / 2 + i * 3.14159265 / 5;
        const double r = i % 2 == 0 ? 7.4 : 3.0;
        px[i] = 8 + r * std::cos(a);
        py[i] = 8.6 + r * std::sin(a);
    }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool inside = false;
            const double tx = x + 0.5, ty = y + 0.5;
            // Counts the edges that a ray to the right of the pixel centre crosses; an odd count
            // means inside. j trails i by one corner, starting at 9 to close the shape. The height
            // test comes first and also rules out level edges, which would divide by zero.
            for (int i = 0, j = 9; i < 10; j = i++)
                if ((py[i] > ty) != (py[j] > ty) &&
                    tx < (px[j] - px[i]) * (ty - py[i]) / (py[j] - py[i]) + px[i])
                    inside = !inside;
            if (inside) p.Set(x, y, ty > 10 && tx > 8 ? kBrown : kYellow);
        }
    p.Set(7, 6, kWhite);
    p.Set(7, 7, kWhite);
    p.Outline(kBlack);
    return p;
}

Picture Potion() {
    Picture p(16, 16);
    p.Disc(8, 10.5, 4.6, kLightGrey);
    p.Disc(8, 10.5, 3.8, kMagenta);
    // Recolours the magenta pixels alone, so the upper part of the liquid lightens while the glass
    // around it stays grey.
    for (int y = 7; y <= 9; ++y)
        for (int x = 5; x <= 11; ++x)
            if (p.Get(x, y) == kMagenta) p.Set(x, y, kLightMagenta);
    p.Rect(7, 3, 8, 6, kLightGrey);
    p.Rect(6, 1, 9, 2, kBrown);
    p.Set(6, 9, kWhite);
    p.Outline(kBlack);
    return p;
}

Picture Crown() {
    return FromRows({
        "................",
        "................",
        "................",
        "...k...kk...k...",
        "..kyk.kyyk.kyk..",
        "..kyykyyyykyyk..",
        "..kyyyyryyyyyk..",
        "..kyyyrRryyyyk..",
        "..kybyyryybyyk..",
        "..kyyyyyyyyyyk..",
        "..knnnnnnnnnnk..",
        "..kyyWyyyyWyyk..",
        "..kkkkkkkkkkkk..",
        "................",
        "................",
        "................",
    });
}

// ---- sprites ----

Picture Hero() {
    return FromRows({
        "......kkkk......",
        "....kkrrrrkk....",
        "...krRrrrrrrk...",
        "...krrrrrrrrrk..",
        "...kkkkkkkkkkkk.",
        "...knnRRRRRk....",
        "...knRRRRkRk....",
        "...knRRRRRRRk...",
        "....kRRRRRRk....",
        ".....kkRRkk.....",
        "....kBBBBBBk....",
        "...kBBBBBBBBk...",
        "..kBBkBBBBkBBk..",
        "..kRkBBBBBBkRk..",
        "..kRkBBBBBBkRk..",
        "...k.kyyyyk.k...",
        ".....kbbbbk.....",
        ".....kbbbbk.....",
        ".....kbkkbk.....",
        ".....kbk.kbk....",
        "....kbbk.kbbk...",
        "....knnk.knnk...",
        "...knnnk.knnnk..",
        "...kkkkk.kkkkk..",
    });
}

Picture Robot() {
    return FromRows({
        ".......kk.......",
        "......kRrk......",
        ".......kk.......",
        ".......kk.......",
        "...kkkkkkkkkk...",
        "..kwWWWWWWWWwk..",
        "..kWkkkkkkkkwk..",
        "..kWkCCkkCCkwk..",
        "..kWkkkkkkkkwk..",
        "..kwwwwwwwwwgk..",
        "...kkkkkkkkkk...",
        "..kgwwgwwgwwgk..",
        ".kgkkkkkkkkkkgk.",
        ".kgkwkwkwkwkkgk.",
        ".kgkkkkkkkkkkgk.",
        "..kkkkkkkkkkkk..",
    });
}

Picture BirdUp() {
    return FromRows({
        ".kk..........kk.",
        "kWWk........kWWk",
        "kwWWk......kWWwk",
        ".kwWWk....kWWwk.",
        "..kwWWkkkkWWwk..",
        "...kWWWWWWWWk...",
        "..kWWWWWWWkWWk..",
        "..kWWWWWWWWWWyyk",
        "...kwWWWWWWWkkk.",
        "....kkwwwwkk....",
        "......kkkk......",
        "................",
    });
}

// The same 16 x 12 size as BirdUp, so both frames can share one hot spot.
Picture BirdDown() {
    return FromRows({
        "................",
        "................",
        "................",
        "................",
        "......kkkk......",
        "...kkkWWWWkkk...",
        "..kWWWWWWWkWWk..",
        ".kwWWWWWWWWWWyyk",
        "kwWWkwWWWWkkkkk.",
        "kWWk.kkwwkWWk...",
        ".kk....kkk.kWWk.",
        "............kk..",
    });
}

Picture Slime() {
    return FromRows({
        "................",
        "......kkkk......",
        "....kkLLLLkk....",
        "...kLLWLLLLLk...",
        "..kLLWLLLLLLLk..",
        "..kLLLkLLLkLLk..",
        ".kGLLLkLLLkLLGk.",
        ".kGGLLLLLLLLGGk.",
        "kGGGGGGGGGGGGGGk",
        ".kkkkkkkkkkkkkk.",
    });
}

}  // namespace

std::vector<Picture> BackgroundTileArt() {
    // A background tile has no mask, so every slot starts as solid black and an index not set
    // below stays that way.
    std::vector<Picture> t(kBgTileCount, Picture(16, 16, kBlack));
    // The five sky indexes must follow one another from kSky0, with the darkest first.
    for (int band = 0; band <= 4; ++band) t[kSky0 + band] = Sky(band);
    t[kStarSmall] = Sky(0);
    t[kStarSmall].Set(5, 9, kWhite);
    t[kStarSmall].Set(12, 3, kLightGrey);
    t[kStarBig] = Sky(0);
    TwinkleStar(t[kStarBig], 8, 7, kWhite, kLightCyan);
    t[kStarBig].Set(2, 13, kDarkGrey);
    t[kStarBlue] = Sky(1);
    TwinkleStar(t[kStarBlue], 10, 5, kYellow, kDarkGrey);
    const Picture moon = Moon();
    // The moon is drawn whole and then cut, so its discs and dither run on across the four tiles;
    // the cloud is handled in the same way.
    t[kMoonTopLeft] = moon.Cut(0, 0);
    t[kMoonTopRight] = moon.Cut(16, 0);
    t[kMoonBottomLeft] = moon.Cut(0, 16);
    t[kMoonBottomRight] = moon.Cut(16, 16);
    const Picture cloud = Cloud();
    t[kCloudLeft] = cloud.Cut(0, 0);
    t[kCloudRight] = cloud.Cut(16, 0);
    t[kBrick] = RedBrick();
    t[kBrickLedge] = BrickLedge();
    t[kWindowLit] = Window(true);
    t[kWindowDark] = Window(false);
    t[kWallDark] = Bricks(kDarkGrey, kBlack, kLightGrey, kBlack);
    t[kGrass] = Grass();
    t[kDirt] = Dirt();
    t[kStone] = Stone();
    t[kWaterTop] = Water(true);
    t[kWater] = Water(false);
    t[kCaveBack] = CaveBack();
    t[kRock] = Rock();
    t[kRockMoss] = RockMoss();
    t[kLavaTop] = Lava(true);
    t[kLava] = Lava(false);
    t[kCrystal] = Crystal();
    t[kMarble] = Marble();
    t[kGoldWall] = Bricks(kBrown, kDarkGrey, kYellow, kYellow);
    return t;
}

std::vector<Picture> ForegroundTileArt() {
    // Slots start clear, not black, so an index without art becomes a fully masked tile.
    std::vector<Picture> t(kFgTileCount, Picture(16, 16));
    t[kPipeH] = PipeH();
    t[kPipeV] = PipeV();
    t[kPipeElbow] = PipeElbow();
    t[kLadder] = Ladder();
    t[kCrate] = Crate();
    t[kSpikes] = Spikes();
    t[kGirder] = Girder();
    t[kDoorTop] = DoorTop();
    t[kDoorBottom] = DoorBottom();
    t[kBush] = Bush();
    t[kFence] = Fence();
    t[kSign] = Sign();
    t[kTorch] = Torch();
    t[kLampTop] = LampTop();
    t[kLampPost] = LampPost();
    t[kChain] = Chain();
    return t;
}

std::vector<Picture> BonusTileArt() {
    std::vector<Picture> t(kBonusTileCount, Picture(16, 16));
    t[kGemRed] = Gem(kLightRed, kRed, kMagenta);
    t[kGemBlue] = Gem(kLightCyan, kLightBlue, kBlue);
    t[kGemGreen] = Gem(kLightGreen, kGreen, kCyan);
    t[kCoin] = Coin();
    t[kKey] = Key();
    t[kHeart] = Heart();
    t[kStar] = Star();
    t[kPotion] = Potion();
    t[kCrown] = Crown();
    return t;
}

Bytes TileSetEntry(const std::vector<Picture>& art, int count, bool masked) {
    auto colourAt = [&](int tile, int x, int y) {
        // count may be larger than the list of art. The extra tiles get colour 0 and, in a masked
        // set, are masked all over.
        if (tile >= int(art.size())) return 0;
        const int c = art[size_t(tile)].Get(x, y);
        // kClear is a marker and not a colour, so it is stored as 0; without a mask such a pixel
        // shows as colour 0.
        return c == kClear ? 0 : c;
    };
    if (!masked) return testkit::BuildTileSet(count, colourAt);
    return testkit::BuildTileSet(count, colourAt, [&](int tile, int x, int y) {
        return tile >= int(art.size()) || art[size_t(tile)].Get(x, y) == kClear;
    });
}

std::vector<SpriteArt> SpriteArtList() {
    // The last two numbers are the hot spot. For the hero, robot and slime it is the middle of the
    // bottom edge, as in 8, 24 for a picture of 16 x 24; for the bird it is the centre.
    return {
        {"HERO", {Hero()}, 8, 24},
        {"ROBOT", {Robot()}, 8, 16},
        {"BIRD", {BirdUp(), BirdDown()}, 8, 6},
        {"SLIME", {Slime()}, 8, 10},
    };
}

Bytes SpriteEntry(const SpriteArt& sprite) {
    std::vector<testkit::SpriteRecord> records;
    for (const Picture& frame : sprite.frames) {
        testkit::SpriteRecord record;
        record.width = frame.Width();
        record.height = frame.Height();
        // Negating the hot spot gives the picture's upper left corner relative to it: the hero's
        // 8, 24 becomes -8, -24.
        record.offsetX = -sprite.hotX;
        record.offsetY = -sprite.hotY;
        const int perRow = testkit::SpriteBytesPerRow(frame.Width());
        // The mask plane comes first, with flag 0 and a set bit for a clear pixel. Rows are packed
        // into whole bytes, so columns past the frame's width count as clear too.
        record.planes.push_back({0, testkit::PackPlane(perRow, frame.Height(), [&](int x, int y) {
                                     return x >= frame.Width() || frame.Get(x, y) == kClear;
                                 })});
        // Plane-select flag 8 carries colour bit 0, 4 bit 1, 2 bit 2 and 1 bit 3.
        for (int bit = 0; bit < 4; ++bit) {
            // Colour 6, binary 0110, therefore sets its pixel in the planes with flags 4 and 2.
            const uint8_t flags = uint8_t(8 >> bit);
            record.planes.push_back(
                {flags, testkit::PackPlane(perRow, frame.Height(), [&](int x, int y) {
                     const int c = frame.Get(x, y);
                     // kClear is ruled out before the bits are read, so a clear pixel is 0 in all
                     // four colour planes whatever number kClear has.
                     return c != kClear && ((c >> bit) & 1);
                 })});
        }
        records.push_back(std::move(record));
    }
    return testkit::BuildSpriteEntry(records);
}

}  // namespace kelvarn::demo
