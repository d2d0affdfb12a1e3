// Screen helpers: drawing in a virtual resolution, packed 0xRRGGBB colours, outlined and
// wrapped text, and keys with auto-repeat, on top of the drawing layer and keyboard.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "archive/text.h"
#include "platform/canvas.h"
#include "platform/keyboard.h"

namespace kelvarn {

// The drawing layer and keyboard the helpers work on (the viewer's window, or a
// software canvas and scripted keyboard in tests and in the tool).
void SetScreenCanvas(CanvasPtr canvas);
const CanvasPtr& ScreenCanvas();
void SetScreenKeyboard(KeyboardPtr keyboard);
const KeyboardPtr& ScreenKeyboard();

extern double VirtualScaleX;  // window pixels per virtual pixel, 1.0 at start
extern double VirtualScaleY;
extern std::array<uint8_t, 256> CharWidths;  // built by BuildCharWidthTable
extern uint8_t LineHeight;
extern std::array<uint8_t, 256> KeyRepeatCounters;

void SetVirtualResolution(int32_t width, int32_t height);
void SetScaleVirtual(float sx, float sy);
uint32_t GetColorRGB();
void SetColorRGB(uint32_t rgb);
uint32_t GetClearColorRGB();
void SetClearColorRGB(uint32_t rgb);
void DrawImageVirtual(const ImagePtr& image, float x, float y, int32_t frame);
void DrawRectVirtual(float x, float y, float w, float h);
void DrawTextVirtual(const Text& text, float x, float y, uint8_t style, uint32_t outline);
void DrawTextOutlined(const Text& text, float x, float y, uint32_t outline);
void BuildCharWidthTable(const FontPtr& font);
std::vector<Text> WrapTextByWidth(const Text& text, float maxWidth);
void DrawTextBlock(const Text& text, float x, float y, float width, float height, uint8_t hAlign,
                   uint8_t vAlign, uint8_t style, uint32_t outline);
bool KeyHitRepeat(uint8_t key, uint8_t delay, uint8_t rate);
void FlushKeysAndRepeats();

}  // namespace kelvarn
