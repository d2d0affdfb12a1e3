// The state that every canvas backend shares.
#include "platform/canvas.h"

namespace kelvarn {

// Clamps drawing and clear colours to 0-255 as they are stored, so the getters return the clamped
// components rather than the arguments: after SetColor(300, -5, 128), GetColor gives 255, 0, 128.
static uint8_t Component(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

void Canvas::SetColor(int r, int g, int b) {
    color_[0] = Component(r);
    color_[1] = Component(g);
    color_[2] = Component(b);
}
void Canvas::GetColor(int& r, int& g, int& b) const {
    r = color_[0];
    g = color_[1];
    b = color_[2];
}
void Canvas::SetClearColor(int r, int g, int b) {
    clear_[0] = Component(r);
    clear_[1] = Component(g);
    clear_[2] = Component(b);
}
void Canvas::GetClearColor(int& r, int& g, int& b) const {
    r = clear_[0];
    g = clear_[1];
    b = clear_[2];
}

}  // namespace kelvarn
