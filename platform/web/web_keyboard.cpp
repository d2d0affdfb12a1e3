// The page's keyboard: its key and mouse events, kept by the shared key state and
// pointer tracker.
#include "platform/web/web_keyboard.h"

namespace kelvarn {

void WebKeyboard::KeyEvent(Key key, bool down) {
    const int code = KeyCode(key);
    if (code < 0 || code >= 256) return;
    if (down)
        keys_.Press(code, key, Key::None);
    else
        keys_.Release(code, key, Key::None);
}

void WebKeyboard::PointerMove(int x, int y, bool inside) {
    pointer_.Move(x, y);
    if (!inside) pointer_.Leave();
}

void WebKeyboard::PointerButton(int x, int y, bool down) {
    pointer_.Enter();
    pointer_.LeftButton(down, x, y);
}

}  // namespace kelvarn
