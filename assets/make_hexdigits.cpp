// Writes hexdigits.png: the digits 0-F of the flag overlay, 16 cells of 8 x 8 pixels in
// one row, yellow with a black outline on a transparent background.
//
// Regenerate after changing a drawing:
//   cmake --build BUILD --target make_hexdigits && BUILD/make_hexdigits assets/hexdigits.png
#include <cstdio>

#include "platform/pixel_image.h"
#include "platform/png_io.h"

namespace {

constexpr int kCell = 8;
constexpr int kGlyphWidth = 5, kGlyphHeight = 6;

// clang-format off
const char* const kDigits[16][kGlyphHeight] = {
    {".###.", "#...#", "#...#", "#...#", "#...#", ".###."},  // 0
    {"..#..", ".##..", "..#..", "..#..", "..#..", ".###."},  // 1
    {".###.", "#...#", "...#.", "..#..", ".#...", "#####"},  // 2
    {"####.", "....#", "..##.", "....#", "....#", "####."},  // 3
    {"#..#.", "#..#.", "#..#.", "#####", "...#.", "...#."},  // 4
    {"#####", "#....", "####.", "....#", "....#", "####."},  // 5
    {".###.", "#....", "####.", "#...#", "#...#", ".###."},  // 6
    {"#####", "....#", "...#.", "..#..", ".#...", ".#..."},  // 7
    {".###.", "#...#", ".###.", "#...#", "#...#", ".###."},  // 8
    {".###.", "#...#", "#...#", ".####", "....#", ".###."},  // 9
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#"},  // A
    {"####.", "#...#", "####.", "#...#", "#...#", "####."},  // B
    {".###.", "#...#", "#....", "#....", "#...#", ".###."},  // C
    {"####.", "#...#", "#...#", "#...#", "#...#", "####."},  // D
    {"#####", "#....", "####.", "#....", "#....", "#####"},  // E
    {"#####", "#....", "####.", "#....", "#....", "#...."},  // F
};
// clang-format on

constexpr uint32_t kDigitColour = 0xFFFFFF00;  // opaque yellow
constexpr uint32_t kOutline = 0xFF000000;      // opaque black

bool Set(int digit, int x, int y) {
    return x >= 0 && y >= 0 && x < kGlyphWidth && y < kGlyphHeight && kDigits[digit][y][x] == '#';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_hexdigits OUTPUT.png\n");
        return 1;
    }
    auto image = kelvarn::CreatePixelImage(16 * kCell, kCell);
    for (int digit = 0; digit < 16; ++digit)
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell - 1; ++x) {
                // The glyph sits at (1, 1) in its cell; the outline is every other pixel
                // next to it, diagonals included.
                const int gx = x - 1, gy = y - 1;
                bool outline = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) outline |= Set(digit, gx + dx, gy + dy);
                if (Set(digit, gx, gy))
                    image->WritePixel(digit * kCell + x, y, kDigitColour);
                else if (outline)
                    image->WritePixel(digit * kCell + x, y, kOutline);
            }
    if (!kelvarn::WritePng(*image, kelvarn::TextFromBytes(argv[1]), kelvarn::PngFormat::Rgba)) {
        std::fprintf(stderr, "make_hexdigits: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
