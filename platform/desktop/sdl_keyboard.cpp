// SDL scancodes to Windows virtual-key codes, and the keyboard state kept from SDL's
// key and window events.
#include "platform/desktop/sdl_keyboard.h"

namespace kelvarn {

VirtualKeys VirtualKeysOf(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return {65 + (sc - SDL_SCANCODE_A)};
    // SDL orders the digit row 1..9, 0.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return {49 + (sc - SDL_SCANCODE_1)};
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return {112 + (sc - SDL_SCANCODE_F1)};
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return {97 + (sc - SDL_SCANCODE_KP_1)};
    switch (sc) {
        case SDL_SCANCODE_0: return {48};
        case SDL_SCANCODE_BACKSPACE: return {8};
        case SDL_SCANCODE_TAB: return {9};
        case SDL_SCANCODE_RETURN: return {13};
        case SDL_SCANCODE_KP_ENTER: return {13};
        case SDL_SCANCODE_PAUSE: return {19};
        case SDL_SCANCODE_CAPSLOCK: return {20};
        case SDL_SCANCODE_ESCAPE: return {27};
        case SDL_SCANCODE_SPACE: return {32};
        case SDL_SCANCODE_PAGEUP: return {33};
        case SDL_SCANCODE_PAGEDOWN: return {34};
        case SDL_SCANCODE_END: return {35};
        case SDL_SCANCODE_HOME: return {36};
        case SDL_SCANCODE_LEFT: return {37};
        case SDL_SCANCODE_UP: return {38};
        case SDL_SCANCODE_RIGHT: return {39};
        case SDL_SCANCODE_DOWN: return {40};
        case SDL_SCANCODE_PRINTSCREEN: return {44};
        case SDL_SCANCODE_INSERT: return {45};
        case SDL_SCANCODE_DELETE: return {46};
        case SDL_SCANCODE_LGUI: return {91};
        case SDL_SCANCODE_RGUI: return {92};
        case SDL_SCANCODE_APPLICATION: return {93};
        case SDL_SCANCODE_KP_0: return {96};
        case SDL_SCANCODE_KP_MULTIPLY: return {106};
        case SDL_SCANCODE_KP_PLUS: return {107};
        case SDL_SCANCODE_KP_MINUS: return {109};
        case SDL_SCANCODE_KP_PERIOD: return {110};
        case SDL_SCANCODE_KP_DIVIDE: return {111};
        case SDL_SCANCODE_NUMLOCKCLEAR: return {144};
        case SDL_SCANCODE_SCROLLLOCK: return {145};
        case SDL_SCANCODE_LSHIFT: return {160, 16};
        case SDL_SCANCODE_RSHIFT: return {161, 16};
        case SDL_SCANCODE_LCTRL: return {162, 17};
        case SDL_SCANCODE_RCTRL: return {163, 17};
        case SDL_SCANCODE_LALT: return {164, 18};
        case SDL_SCANCODE_RALT: return {165, 18};
        case SDL_SCANCODE_SEMICOLON: return {186};
        case SDL_SCANCODE_EQUALS: return {187};
        case SDL_SCANCODE_COMMA: return {188};
        case SDL_SCANCODE_MINUS: return {189};
        case SDL_SCANCODE_PERIOD: return {190};
        case SDL_SCANCODE_SLASH: return {191};
        case SDL_SCANCODE_GRAVE: return {192};
        case SDL_SCANCODE_LEFTBRACKET: return {219};
        case SDL_SCANCODE_BACKSLASH: return {220};
        case SDL_SCANCODE_RIGHTBRACKET: return {221};
        case SDL_SCANCODE_APOSTROPHE: return {222};
        case SDL_SCANCODE_NONUSBACKSLASH: return {226};
        default: return {};
    }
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
    bool press = event.type == SDL_KEYDOWN;
    // Auto-repeat, a second press of a key already down, and the release of a key
    // forgotten by Flush change nothing.
    if (event.key.repeat || pressed_[sc] == press) return;
    pressed_[sc] = press;
    VirtualKeys keys = VirtualKeysOf(static_cast<SDL_Scancode>(sc));
    for (int vk : {keys.own, keys.shared}) {
        if (vk == 0) continue;
        if (press) {
            ++held_[vk];
            ++hits_[vk];
            latched_[vk] = true;
        } else if (held_[vk] > 0) {
            --held_[vk];
        }
    }
}

void SdlKeyboard::Poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

bool SdlKeyboard::KeyDown(int vk) {
    Poll();
    if (!Valid(vk)) return false;
    bool down = held_[vk] > 0 || latched_[vk];
    latched_[vk] = false;
    return down;
}

int SdlKeyboard::KeyHit(int vk) {
    Poll();
    if (!Valid(vk)) return 0;
    int hits = hits_[vk];
    hits_[vk] = 0;
    return hits;
}

void SdlKeyboard::Flush() {
    Poll();
    pressed_.fill(false);
    held_.fill(0);
    hits_.fill(0);
    latched_.fill(false);
}

bool SdlKeyboard::CloseRequested() {
    Poll();
    return closeRequested_;
}

}  // namespace kelvarn
