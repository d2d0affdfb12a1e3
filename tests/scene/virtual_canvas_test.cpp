// Tests of drawing in a virtual resolution against a recording canvas.
#include "scene/virtual_canvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "tests/scene/recording_canvas.h"

namespace kelvarn {
namespace {

using testing::CanvasCall;
using testing::FixedFont;
using testing::RecordingCanvas;

// The screen under test draws into a recording canvas, so tests read back the positions, colours
// and scales that reached the canvas. Recorded positions are already multiplied by the virtual
// factors.
class VirtualCanvasDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = std::make_shared<RecordingCanvas>(640, 480);
        screen = VirtualCanvas(canvas);
        // Equal to the canvas size, so both factors are 1 and tests that set no resolution of
        // their own see virtual positions unchanged.
        screen.SetVirtualResolution(640, 480);
    }
    // Text calls as (x, y, colour) triples.
    struct Drawn {
        float x, y;
        uint32_t color;
        // Floats are compared exactly here, so expected positions must be values that the
        // multiplication yields to the bit.
        bool operator==(const Drawn&) const = default;
        // GoogleTest prints values through this operator when a comparison fails. The switch back
        // to decimal keeps the hexadecimal mode from leaking into later numbers.
        friend std::ostream& operator<<(std::ostream& out, const Drawn& d) {
            return out << "(" << d.x << ", " << d.y << " colour " << std::hex << d.color << std::dec
                       << ")";
        }
    };
    std::vector<Drawn> TextsDrawn() const {
        std::vector<Drawn> out;
        for (const CanvasCall& c : canvas->Of(CanvasCall::Text)) out.push_back({c.x, c.y, c.color});
        return out;
    }
    // Shared with the screen, which lets a test change the font or clear the recorded calls behind
    // the screen's back.
    std::shared_ptr<RecordingCanvas> canvas;
    VirtualCanvas screen;
};

TEST_F(VirtualCanvasDrawing, VirtualResolutionFactorsFromTheCanvasSize) {
    struct Case {
        int w, h;
        double sx, sy;
    };
    // The factors are canvas size over virtual size, each axis on its own: 213 x 160 gives 640 /
    // 213, about 3.005, across and 480 / 160 = 3 down. The 160 x 120 case has to stay last, since
    // the check after the loop expects its factor of 4 to be still in force.
    for (const Case& c : {Case{320, 240, 2.0, 2.0}, Case{213, 160, 640.0 / 213.0, 3.0},
                          Case{640, 480, 1.0, 1.0}, Case{160, 120, 4.0, 4.0}}) {
        SCOPED_TRACE(c.w);
        screen.SetVirtualResolution(c.w, c.h);
        EXPECT_EQ(screen.VirtualScaleX(), c.sx);
        EXPECT_EQ(screen.VirtualScaleY(), c.sy);
        // The screen keeps the factors as doubles while the canvas holds floats, hence the cast;
        // for 640 / 213 the two differ.
        EXPECT_EQ(canvas->ScaleX(), static_cast<float>(c.sx));
        EXPECT_EQ(canvas->ScaleY(), static_cast<float>(c.sy));
    }
    // A non-positive resolution would give infinite factors; it changes nothing.
    screen.SetVirtualResolution(0, 240);
    EXPECT_EQ(screen.VirtualScaleX(), 4.0);
    EXPECT_EQ(canvas->ScaleX(), 4.0f);
}

TEST_F(VirtualCanvasDrawing, ScaleVirtualMultipliesTheFactors) {
    screen.SetVirtualResolution(320, 160);
    screen.SetScaleVirtual(1.5f, 0.5f);
    // Across 640 / 320 = 2 times 1.5 gives 3; down 480 / 160 = 3 times 0.5 gives 1.5.
    EXPECT_EQ(canvas->ScaleX(), 3.0f);
    EXPECT_EQ(canvas->ScaleY(), 1.5f);
    EXPECT_EQ(screen.VirtualScaleX(), 2.0);  // the factors themselves stay
}

TEST_F(VirtualCanvasDrawing, PackedColoursIgnoreTheTopByte) {
    screen.SetColorRGB(0xAB123456);
    EXPECT_EQ(screen.GetColorRGB(), 0x123456u);
    int r, g, b;
    canvas->GetColor(r, g, b);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ((std::array{r, g, b}), (std::array{0x12, 0x34, 0x56}));

    screen.SetClearColorRGB(0xFF800080);
    EXPECT_EQ(screen.GetClearColorRGB(), 0x800080u);
    canvas->GetClearColor(r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array{128, 0, 128}));
    EXPECT_EQ(screen.GetColorRGB(), 0x123456u);  // the two colours are apart
}

TEST_F(VirtualCanvasDrawing, ImagesAndRectanglesAtVirtualPositions) {
    screen.SetVirtualResolution(320, 240);
    // A sheet 32 pixels wide cut into 16-pixel cells has two frames, so 0 and 1 are the valid
    // numbers.
    auto image = CreateImage(CreatePixelImage(32, 16), 16, 16, 0, 2, 0);
    ASSERT_TRUE(image);
    screen.DrawImageVirtual(image, 10.5f, 3.0f, 1);
    screen.DrawImageVirtual(image, 0, 0, 2);    // one past the last frame
    screen.DrawImageVirtual(image, 0, 0, -1);   // negative frame
    screen.DrawImageVirtual(nullptr, 0, 0, 0);  // absent image
    screen.DrawRectVirtual(1.0f, 2.0f, 3.0f, 4.0f);

    // The three image calls with a bad frame or no image leave no trace; what remains is one image
    // and one rectangle.
    ASSERT_EQ(canvas->calls.size(), 2u);
    const CanvasCall& drawn = canvas->calls[0];
    EXPECT_EQ(drawn.kind, CanvasCall::Image);
    EXPECT_EQ(drawn.image, image.get());
    EXPECT_EQ(drawn.frame, 1);
    // 10.5 * 2 = 21: the position is multiplied before it reaches the canvas, while the image's
    // size is left to the canvas scale.
    EXPECT_EQ(drawn.x, 21.0f);
    EXPECT_EQ(drawn.y, 6.0f);
    EXPECT_EQ(drawn.scaleX, 2.0f);
    // The rectangle's size is multiplied here; the canvas multiplies it by its scale again.
    const CanvasCall& rect = canvas->calls[1];
    EXPECT_EQ(rect.kind, CanvasCall::Rect);
    EXPECT_EQ((std::array{rect.x, rect.y, rect.w, rect.h}), (std::array{2.0f, 4.0f, 6.0f, 8.0f}));
}

TEST_F(VirtualCanvasDrawing, TextStylesDrawTheirOutlineInOrderThenTheText) {
    struct Case {
        // A plain number, so that values without a named style, such as 255, can be cast and tried
        // as well.
        uint8_t style;
        std::vector<std::pair<int, int>> outline;  // offsets in virtual pixels
    };
    // Style 1 surrounds the text with all eight neighbours, style 2 with the four that share an
    // edge, and other values draw no outline. The order of the offsets counts, because the whole
    // list of calls is compared.
    const std::vector<Case> cases = {
        {0, {}},
        {1, {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}},
        {2, {{-1, 0}, {0, -1}, {0, 1}, {1, 0}}},
        {3, {}},
        {255, {}},
    };
    screen.SetVirtualResolution(320, 160);  // 2 x 3 window pixels per virtual pixel
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.style});
        canvas->calls.clear();
        screen.SetColorRGB(0x102030);
        screen.DrawTextVirtual(u"Hi", 10, 20, TextStyle{c.style}, 0xFF0000FF);
        std::vector<Drawn> expected;
        // The offsets are virtual pixels and grow with the factors: (-1, 1) around (10, 20) lands
        // at (18, 63). The expected colour lacks the top byte of the 0xFF0000FF passed in.
        for (auto [dx, dy] : c.outline)
            expected.push_back({20.0f + 2 * dx, 60.0f + 3 * dy, 0x0000FF});
        // The text itself comes last, over its outline, and in the drawing colour set before the
        // call.
        expected.push_back({20.0f, 60.0f, 0x102030});
        EXPECT_EQ(TextsDrawn(), expected);
        // The outline colour is in use just during the call; the caller's drawing colour has to be
        // back afterwards.
        EXPECT_EQ(screen.GetColorRGB(), 0x102030u);
        for (const CanvasCall& call : canvas->calls) EXPECT_EQ(call.text, u"Hi");
    }
}

TEST_F(VirtualCanvasDrawing, OutlinedTextDrawsTheSamePictureAsStyleOne) {
    // Factors that floats hold exactly: (x + 1) * s and x * s + s agree to the bit.
    screen.SetVirtualResolution(160, 120);
    // The factor is 4 here: 7.25 * 4 + 4 and 8.25 * 4 are both exactly 33.
    screen.SetColorRGB(0xFFFFFF);
    screen.DrawTextVirtual(u"abc", 7.25f, 3.5f, TextStyle::Outline, 0x404040);
    const std::vector<Drawn> styled = TextsDrawn();
    canvas->calls.clear();
    screen.DrawTextOutlined(u"abc", 7.25f, 3.5f, 0x404040);
    EXPECT_EQ(TextsDrawn(), styled);
    EXPECT_EQ(screen.GetColorRGB(), 0xFFFFFFu);
}

TEST_F(VirtualCanvasDrawing, CharWidthTableTakesLowEightBitsAndTheTallestLine) {
    auto font = std::make_shared<FixedFont>(300, 270, u"i");
    screen.BuildCharWidthTable(font);
    EXPECT_EQ(canvas->GetFont(), font);
    // Widths are kept in eight bits, so 300 becomes 300 - 256 = 44. In the same way the line
    // height of 270 becomes 14.
    EXPECT_EQ(screen.CharWidths()['a'], 300 & 255);
    EXPECT_EQ(screen.CharWidths()['i'], 2);
    EXPECT_EQ(screen.CharWidths()[0], 300 & 255);
    EXPECT_EQ(screen.LineHeight(), 270 & 255);
}

struct WrapCase {
    // Also used as the name of the generated test, which GoogleTest limits to letters, digits and
    // underscores and requires to be unique.
    const char* name;
    std::u16string text;
    float maxWidth;
    std::vector<std::u16string> lines;
};
// GoogleTest finds this function by its name and argument type and uses it to show the parameter
// in place of a dump of its bytes.
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class WrapTextByWidthCases : public VirtualCanvasDrawing,
                             public ::testing::WithParamInterface<WrapCase> {};

// Characters are 8 pixels wide; Ā (U+0100) is 2 pixels wide in the font.
TEST_P(WrapTextByWidthCases, Lines) {
    // The font is set on the canvas alone, without building the width table; the wrap call has to
    // see to that itself.
    canvas->SetFont(std::make_shared<FixedFont>(8, 10, u"\u0100"));
    EXPECT_EQ(screen.WrapTextByWidth(GetParam().text, GetParam().maxWidth), GetParam().lines);
}

// A line breaks once its width exceeds the limit: "aaa b" takes 40 pixels and splits at 32, while
// "aaa aaaa" takes exactly 64 and stays whole. The space or tab at the break is dropped. In the
// last case three 2-pixel characters, a space and "a" make 6 + 8 + 8 = 22 of 24 pixels, so "b"
// moves down; at 8 pixels each they would have pushed "a" down as well.
INSTANTIATE_TEST_SUITE_P(
    VirtualCanvasDrawing, WrapTextByWidthCases,
    ::testing::Values(WrapCase{"Empty", u"", 100, {}},
                      WrapCase{"FitsWhole", u"ab cd", 100, {u"ab cd"}},
                      WrapCase{"FinalSingleCharacter", u"aaa b", 32, {u"aaa", u"b"}},
                      WrapCase{"EndsInLineFeed", u"ab\n", 100, {u"ab"}},
                      WrapCase{
                          "TwoLineFeedsGiveAnEmptyLine", u"ab\n\ncd", 100, {u"ab", u"", u"cd"}},
                      WrapCase{"OnlyLineFeed", u"\n", 100, {u""}},
                      WrapCase{"TabBreaks", u"ab\tcd", 24, {u"ab", u"cd"}},
                      WrapCase{"LongWordIsNotSplit", u"abcdefgh ij", 16, {u"abcdefgh", u"ij"}},
                      WrapCase{"NoBreakAtAll", u"abcdefgh", 16, {u"abcdefgh"}},
                      // After a break the characters carried to the new line are not counted, so
                      // "cd ef" (40 pixels) stays on one line.
                      WrapCase{"CarriedCharactersNotCounted", u"ab cd ef", 32, {u"ab", u"cd ef"}},
                      WrapCase{"ExactFitDoesNotBreak", u"aaa aaaa", 64, {u"aaa aaaa"}},
                      // Above code 255 the font's own width counts (2), not the table's.
                      WrapCase{"WideCodesMeasuredByTheFont",
                               u"\u0100\u0100\u0100 a b",
                               24,
                               {u"\u0100\u0100\u0100 a", u"b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VirtualCanvasDrawing, WrapRebuildsTheTableWhenTheFontChanges) {
    canvas->SetFont(std::make_shared<FixedFont>(8, 10));
    EXPECT_EQ(screen.WrapTextByWidth(u"aaaa aaaa", 40), (std::vector<Text>{u"aaaa", u"aaaa"}));
    EXPECT_EQ(screen.LineHeight(), 10);
    canvas->SetFont(std::make_shared<FixedFont>(4, 6));
    // Nine characters of 4 pixels take 36 and fit into 40, whereas at 8 pixels they took 72.
    // Widths left over from the first font would still split the text.
    EXPECT_EQ(screen.WrapTextByWidth(u"aaaa aaaa", 40), (std::vector<Text>{u"aaaa aaaa"}));
    EXPECT_EQ(screen.LineHeight(), 6);
    EXPECT_EQ(screen.CharWidths()['a'], 4);
}

TEST_F(VirtualCanvasDrawing, TextBlockAlignment) {
    struct Case {
        uint8_t hAlign, vAlign;
        float height;
        float dx, dy;  // offset of the first line from (x, y)
    };
    // "ab cd" in a 24-pixel width wraps into two lines of 16 pixels, 10 high.
    const std::vector<Case> cases = {
        {0, 0, 50, 0, 0},
        {1, 0, 50, 9, 0},   // 24 - (16 - 1): one pixel further right than
                            // exact
        {2, 0, 50, 4, 0},   // 9 / 2
        {7, 0, 50, 9, 0},   // other values act as right
        {0, 1, 50, 0, 30},  // 50 - 2 * 10
        {0, 1, 50.9f, 0, 30},
        {0, 2, 50, 0, 15},
        {0, 9, 50, 0, 30},
        {0, 2, 5, 0, -7},      // (5 - 20) / 2 truncated towards zero: above y
        {0, 1, 4.5f, 0, -15},  // 4.5 - 20 = -15.5 truncated towards zero
        {2, 2, 31, 4, 5},
    };
    canvas->SetFont(std::make_shared<FixedFont>(8, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << int{c.hAlign} << "/" << int{c.vAlign} << " " << c.height);
        canvas->calls.clear();
        screen.DrawTextBlock(u"ab cd", 100, 200, 24, c.height, TextAlign{c.hAlign},
                             TextAlign{c.vAlign}, TextStyle::Plain, 0);
        const auto texts = canvas->Of(CanvasCall::Text);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, u"ab");
        EXPECT_EQ(texts[1].text, u"cd");
        // Both factors are still 1, so the recorded window position equals the virtual one.
        EXPECT_EQ(texts[0].x, 100 + c.dx);
        EXPECT_EQ(texts[0].y, 200 + c.dy);
        EXPECT_EQ(texts[1].x, 100 + c.dx);
        // The second line sits one line height, 10 pixels, below the first.
        EXPECT_EQ(texts[1].y, 210 + c.dy);
    }
}

TEST_F(VirtualCanvasDrawing, TextBlockLinesOfDifferentWidthsAndStyles) {
    canvas->SetFont(std::make_shared<FixedFont>(8, 10));
    screen.SetVirtualResolution(320, 240);
    // At 40 pixels the text exceeds the width of 32 and wraps into "abc" and "d". The height of 0
    // does no harm, because a block aligned to the start does not depend on it.
    screen.DrawTextBlock(u"abc d", 0, 0, 32, 0, TextAlign::End, TextAlign::Start,
                         TextStyle::EdgeOutline, 0x00FF00);
    // Each line: four outline texts, then the text; positions in window pixels.
    const auto texts = canvas->Of(CanvasCall::Text);
    // Two lines of five calls each, so indices 4 and 9 are the texts themselves, drawn without an
    // outline offset.
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts[4].text, u"abc");
    // Each line is aligned by its own width: "abc" counts 3 * 8 - 1 = 23 and starts at 9, or 18 in
    // window pixels; "d" counts 7 and starts at 25, or 50.
    EXPECT_EQ(texts[4].x, 2 * (32 - 23));
    EXPECT_EQ(texts[9].text, u"d");
    EXPECT_EQ(texts[9].x, 2 * (32 - 7));
    EXPECT_EQ(texts[9].y, 2 * 10);
    EXPECT_EQ(texts[0].color, 0x00FF00u);
}

}  // namespace
}  // namespace kelvarn
