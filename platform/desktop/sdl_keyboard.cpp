// SDL scancodes to Windows virtual-key codes, and the keyboard state kept from SDL's
// key and window events.
#include "platform/desktop/sdl_keyboard.h"

#include "platform/virtual_keys.h"

namespace kelvarn {

namespace {

struct NamedKey {
    SDL_Scancode scancode;
    VirtualKeys keys;
};

// The keys outside the runs of letters, digits, function keys and keypad digits.
constexpr NamedKey kNamedKeys[] = {
    {SDL_SCANCODE_0, {VK_0}},
    {SDL_SCANCODE_BACKSPACE, {VK_BACK}},
    {SDL_SCANCODE_TAB, {VK_TAB}},
    {SDL_SCANCODE_RETURN, {VK_RETURN}},
    {SDL_SCANCODE_KP_ENTER, {VK_RETURN}},
    {SDL_SCANCODE_PAUSE, {19}},
    {SDL_SCANCODE_CAPSLOCK, {20}},
    {SDL_SCANCODE_ESCAPE, {VK_ESCAPE}},
    {SDL_SCANCODE_SPACE, {VK_SPACE}},
    {SDL_SCANCODE_PAGEUP, {VK_PRIOR}},
    {SDL_SCANCODE_PAGEDOWN, {VK_NEXT}},
    {SDL_SCANCODE_END, {VK_END}},
    {SDL_SCANCODE_HOME, {VK_HOME}},
    {SDL_SCANCODE_LEFT, {VK_LEFT}},
    {SDL_SCANCODE_UP, {VK_UP}},
    {SDL_SCANCODE_RIGHT, {VK_RIGHT}},
    {SDL_SCANCODE_DOWN, {VK_DOWN}},
    {SDL_SCANCODE_PRINTSCREEN, {44}},
    {SDL_SCANCODE_INSERT, {VK_INSERT}},
    {SDL_SCANCODE_DELETE, {VK_DELETE}},
    {SDL_SCANCODE_LGUI, {91}},
    {SDL_SCANCODE_RGUI, {92}},
    {SDL_SCANCODE_APPLICATION, {93}},
    {SDL_SCANCODE_KP_0, {VK_NUMPAD0}},
    {SDL_SCANCODE_KP_MULTIPLY, {106}},
    {SDL_SCANCODE_KP_PLUS, {107}},
    {SDL_SCANCODE_KP_MINUS, {109}},
    {SDL_SCANCODE_KP_PERIOD, {110}},
    {SDL_SCANCODE_KP_DIVIDE, {111}},
    {SDL_SCANCODE_NUMLOCKCLEAR, {144}},
    {SDL_SCANCODE_SCROLLLOCK, {145}},
    {SDL_SCANCODE_LSHIFT, {VK_LSHIFT, VK_SHIFT}},
    {SDL_SCANCODE_RSHIFT, {VK_RSHIFT, VK_SHIFT}},
    {SDL_SCANCODE_LCTRL, {VK_LCONTROL, VK_CONTROL}},
    {SDL_SCANCODE_RCTRL, {VK_RCONTROL, VK_CONTROL}},
    {SDL_SCANCODE_LALT, {VK_LMENU, VK_MENU}},
    {SDL_SCANCODE_RALT, {VK_RMENU, VK_MENU}},
    {SDL_SCANCODE_SEMICOLON, {186}},
    {SDL_SCANCODE_EQUALS, {187}},
    {SDL_SCANCODE_COMMA, {188}},
    {SDL_SCANCODE_MINUS, {189}},
    {SDL_SCANCODE_PERIOD, {190}},
    {SDL_SCANCODE_SLASH, {191}},
    {SDL_SCANCODE_GRAVE, {192}},
    {SDL_SCANCODE_LEFTBRACKET, {219}},
    {SDL_SCANCODE_BACKSLASH, {220}},
    {SDL_SCANCODE_RIGHTBRACKET, {221}},
    {SDL_SCANCODE_APOSTROPHE, {222}},
    {SDL_SCANCODE_NONUSBACKSLASH, {226}},
};

}  // namespace

VirtualKeys VirtualKeysOf(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return {VK_A + (sc - SDL_SCANCODE_A)};
    // SDL orders the digit row 1..9, 0.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return {VK_0 + 1 + (sc - SDL_SCANCODE_1)};
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return {VK_F1 + (sc - SDL_SCANCODE_F1)};
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return {VK_NUMPAD0 + 1 + (sc - SDL_SCANCODE_KP_1)};
    for (const NamedKey& key : kNamedKeys)
        if (key.scancode == sc) return key.keys;
    return {};
}

SdlKeyboard::SdlKeyboard() = default;

void SdlKeyboard::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            break;
        default:
            return;
    }
    int sc = event.key.keysym.scancode;
    if (sc <= SDL_SCANCODE_UNKNOWN || sc >= SDL_NUM_SCANCODES) return;
    // Auto-repeat changes nothing; KeyState ignores a second press of a key already down
    // and the release of a key forgotten by Flush.
    if (event.key.repeat) return;
    VirtualKeys keys = VirtualKeysOf(static_cast<SDL_Scancode>(sc));
    if (event.type == SDL_KEYDOWN)
        keys_.Press(sc, keys.own, keys.shared);
    else
        keys_.Release(sc, keys.own, keys.shared);
}

void SdlKeyboard::Poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

bool SdlKeyboard::KeyDown(int vk) {
    Poll();
    return keys_.KeyDown(vk);
}

int SdlKeyboard::KeyHit(int vk) {
    Poll();
    return keys_.KeyHit(vk);
}

void SdlKeyboard::Flush() {
    Poll();
    keys_.Flush();
}

bool SdlKeyboard::CloseRequested() {
    Poll();
    return closeRequested_;
}

}  // namespace kelvarn
