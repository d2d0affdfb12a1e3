// make_icon: draws the viewer's icon, a moonlit scene of tiles in a rounded frame, from
// one list of shapes as an SVG file and as PNG pictures of any size.
// Usage: make_icon OUT.svg OUT-48.png:48 OUT-256.png:256 ...; status 1 when a file
// cannot be written.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "archive/text.h"
#include "platform/pixel_image.h"
#include "platform/png_io.h"

namespace {

using kelvarn::PixelImage;

// Shapes in a 256 x 256 design space; every shape after the first (the frame) is clipped
// to the frame.
struct Shape {
    enum Kind { Rect, Circle } kind;
    // Circles leave h and corner at 0; neither Inside nor Svg reads them for that kind.
    double x, y, w, h;  // Rect: corner and size; Circle: centre, radius in w
    // Zero gives square corners. Twice the corner must not exceed w or h, or the std::clamp bounds
    // in Inside would cross.
    double corner;      // Rect: corner radius
    uint32_t rgb;       // 0xRRGGBB
};

// Order matters: shape 0 must be the frame, which Draw and Svg use for clipping, and later shapes
// cover earlier ones. The sky-coloured circle therefore has to follow the moon.
std::vector<Shape> IconShapes() {
    const uint32_t sky = 0x0000AA, star = 0xFFFFFF, moon = 0xFFFF55, grass = 0x55FF55,
                   brick = 0xAA5500, mortar = 0x555555, coat = 0xFF5555, face = 0xFFFF55;
    std::vector<Shape> shapes = {
        {Shape::Rect, 8, 8, 240, 240, 40, sky},   {Shape::Rect, 44, 52, 10, 10, 0, star},
        {Shape::Rect, 96, 30, 10, 10, 0, star},   {Shape::Rect, 70, 100, 8, 8, 0, star},
        {Shape::Rect, 132, 60, 8, 8, 0, star},    {Shape::Circle, 184, 78, 40, 0, 0, moon},
        {Shape::Circle, 202, 64, 34, 0, 0, sky},  // bites the moon into a crescent
        {Shape::Rect, 8, 164, 240, 84, 0, brick}, {Shape::Rect, 8, 150, 240, 18, 0, grass},
        {Shape::Rect, 92, 104, 32, 46, 0, coat},  // the hero: coat, then face
        {Shape::Rect, 96, 80, 24, 24, 0, face},   {Shape::Rect, 8, 198, 240, 6, 0, mortar},
        {Shape::Rect, 8, 232, 240, 6, 0, mortar},
    };
    // Joints of the top course (y 168 to 198) and the bottom one (238 to 248), which end at the
    // mortar bands at 198 and 232.
    for (double x : {56.0, 120.0, 184.0}) {
        shapes.push_back({Shape::Rect, x, 168, 6, 30, 0, mortar});
        shapes.push_back({Shape::Rect, x, 238, 6, 10, 0, mortar});
    }
    // The middle course (204 to 232) has its joints shifted by 32, half the spacing of 64, so that
    // they fall between those above and below.
    for (double x : {24.0, 88.0, 152.0, 216.0})
        shapes.push_back({Shape::Rect, x, 204, 6, 28, 0, mortar});
    return shapes;
}

bool Inside(const Shape& s, double px, double py) {
    if (s.kind == Shape::Circle) return std::hypot(px - s.x, py - s.y) <= s.w;
    // Right and bottom edges are excluded, so touching rectangles share no point: the face ends at
    // y 104, where the coat starts.
    if (px < s.x || py < s.y || px >= s.x + s.w || py >= s.y + s.h) return false;
    // Distance into a corner square, measured from the rounding's centre.
    const double cx = std::clamp(px, s.x + s.corner, s.x + s.w - s.corner);
    const double cy = std::clamp(py, s.y + s.corner, s.y + s.h - s.corner);
    // For the frame, (10, 10) clamps to (48, 48), about 53.7 away and so outside the radius of 40;
    // (128, 10) clamps to (128, 48), 38 away and inside. With corner 0 the point clamps to itself,
    // and distance 0 passes.
    return std::hypot(px - cx, py - cy) <= s.corner;
}

// The icon at size x size pixels: 8 x 8 samples a pixel, averaged with alpha (outside the
// frame is transparent).
PixelImage Draw(const std::vector<Shape>& shapes, int size) {
    constexpr int kSamples = 8;
    PixelImage image(size, size);
    // Design units per pixel: 48 pixels give about 5.33, 512 give 0.5.
    const double scale = 256.0 / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0;
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // The added 0.5 puts each sample in the middle of its sub-square, keeping the
                    // grid symmetric within the pixel.
                    const double px = (x + (sx + 0.5) / kSamples) * scale;
                    const double py = (y + (sy + 0.5) / kSamples) * scale;
                    // Samples outside the frame add neither colour nor coverage, which also clips
                    // all later shapes.
                    if (!Inside(shapes[0], px, py)) continue;
                    uint32_t rgb = shapes[0].rgb;
                    // The last shape containing the sample wins, matching the paint order of the
                    // SVG.
                    for (size_t i = 1; i < shapes.size(); ++i)
                        if (Inside(shapes[i], px, py)) rgb = shapes[i].rgb;
                    r += (rgb >> 16) & 0xFF;
                    g += (rgb >> 8) & 0xFF;
                    b += rgb & 0xFF;
                    ++covered;
                }
            uint32_t pixel = 0;
            if (covered > 0) {
                // Dividing by the covered samples, not all 64, keeps edge colours undarkened;
                // alpha alone carries the coverage. With 32 samples of sky, blue is 32 * 170 / 32
                // = 170 and alpha is 127.5, rounded to 128.
                const auto channel = [covered](double sum) {
                    return static_cast<uint32_t>(std::lround(sum / covered));
                };
                const uint32_t alpha =
                    static_cast<uint32_t>(std::lround(255.0 * covered / (kSamples * kSamples)));
                pixel = alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
            }
            image.WritePixel(x, y, pixel);
        }
    return image;
}

std::string Hex(uint32_t rgb) {
    // Exactly "#", six digits and the terminating NUL, so rgb must stay within 0xFFFFFF.
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb));
    return text;
}

std::string Svg(const std::vector<Shape>& shapes) {
    // fill is a complete attribute with its leading space, or empty for the clip path, where only
    // the outline counts.
    const auto element = [](const Shape& s, const std::string& fill) {
        char text[200];
        if (s.kind == Shape::Circle)
            std::snprintf(text, sizeof text, "<circle cx=\"%g\" cy=\"%g\" r=\"%g\"%s/>", s.x, s.y,
                          s.w, fill.c_str());
        else
            std::snprintf(text, sizeof text,
                          "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\"%s/>", s.x,
                          s.y, s.w, s.h, s.corner, fill.c_str());
        return std::string(text);
    };
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
        "viewBox=\"0 0 256 256\">\n"
        "  <title>Kelvarn Level Viewer</title>\n"
        "  <defs><clipPath id=\"frame\">" +
        element(shapes[0], "") + "</clipPath></defs>\n  " +
        element(shapes[0], " fill=\"" + Hex(shapes[0].rgb) + "\"") +
        "\n  <g clip-path=\"url(#frame)\">\n";
    for (size_t i = 1; i < shapes.size(); ++i)
        svg += "    " + element(shapes[i], " fill=\"" + Hex(shapes[i].rgb) + "\"") + "\n";
    return svg + "  </g>\n</svg>\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<Shape> shapes = IconShapes();
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The last colon separates the size, so a PNG path may itself contain colons.
        const size_t colon = arg.rfind(':');
        bool written = false;
        if (colon == std::string::npos) {
            const std::string svg = Svg(shapes);
            std::FILE* file = std::fopen(arg.c_str(), "wb");
            written = file && std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
            // fclose comes before the test of written so that the file is closed even after a
            // short write; its result also catches errors in flushing buffered data.
            written = file && std::fclose(file) == 0 && written;
        } else {
            // atoi yields 0 for text that is not a number, and the size > 0 test then stops before
            // Draw divides by it.
            const int size = std::atoi(arg.c_str() + colon + 1);
            written = size > 0 && kelvarn::WritePng(Draw(shapes, size),
                                                    kelvarn::TextFromBytes(arg.substr(0, colon)),
                                                    kelvarn::PngFormat::Rgba);
        }
        if (!written) {
            std::fprintf(stderr, "make_icon: cannot write %s\n", arg.c_str());
            // The remaining outputs are still attempted; one failure is enough for status 1.
            status = 1;
        }
    }
    return status;
}
