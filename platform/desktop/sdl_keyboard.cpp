// SDL scancodes to the program's key codes, and the keyboard state kept from SDL's
// key and window events.
#include "platform/desktop/sdl_keyboard.h"

#include <utility>

namespace kelvarn {

namespace {

struct NamedKey {
    SDL_Scancode scancode;
    ScancodeKeys keys;
};

// The keys outside the runs of letters, digits, function keys and keypad digits.
constexpr NamedKey kNamedKeys[] = {
    {SDL_SCANCODE_0, {Key::Digit0}},
    {SDL_SCANCODE_BACKSPACE, {Key::Back}},
    {SDL_SCANCODE_TAB, {Key::Tab}},
    {SDL_SCANCODE_RETURN, {Key::Return}},
    {SDL_SCANCODE_KP_ENTER, {Key::Return}},
    {SDL_SCANCODE_PAUSE, {Key{19}}},
    {SDL_SCANCODE_CAPSLOCK, {Key{20}}},
    {SDL_SCANCODE_ESCAPE, {Key::Escape}},
    {SDL_SCANCODE_SPACE, {Key::Space}},
    {SDL_SCANCODE_PAGEUP, {Key::PageUp}},
    {SDL_SCANCODE_PAGEDOWN, {Key::PageDown}},
    {SDL_SCANCODE_END, {Key::End}},
    {SDL_SCANCODE_HOME, {Key::Home}},
    {SDL_SCANCODE_LEFT, {Key::Left}},
    {SDL_SCANCODE_UP, {Key::Up}},
    {SDL_SCANCODE_RIGHT, {Key::Right}},
    {SDL_SCANCODE_DOWN, {Key::Down}},
    {SDL_SCANCODE_PRINTSCREEN, {Key{44}}},
    {SDL_SCANCODE_INSERT, {Key::Insert}},
    {SDL_SCANCODE_DELETE, {Key::Delete}},
    {SDL_SCANCODE_LGUI, {Key{91}}},
    {SDL_SCANCODE_RGUI, {Key{92}}},
    {SDL_SCANCODE_APPLICATION, {Key{93}}},
    {SDL_SCANCODE_KP_0, {Key::Numpad0}},
    {SDL_SCANCODE_KP_MULTIPLY, {Key{106}}},
    {SDL_SCANCODE_KP_PLUS, {Key{107}}},
    {SDL_SCANCODE_KP_MINUS, {Key{109}}},
    {SDL_SCANCODE_KP_PERIOD, {Key{110}}},
    {SDL_SCANCODE_KP_DIVIDE, {Key{111}}},
    {SDL_SCANCODE_NUMLOCKCLEAR, {Key{144}}},
    {SDL_SCANCODE_SCROLLLOCK, {Key{145}}},
    {SDL_SCANCODE_LSHIFT, {Key::LeftShift, Key::Shift}},
    {SDL_SCANCODE_RSHIFT, {Key::RightShift, Key::Shift}},
    {SDL_SCANCODE_LCTRL, {Key::LeftControl, Key::Control}},
    {SDL_SCANCODE_RCTRL, {Key::RightControl, Key::Control}},
    {SDL_SCANCODE_LALT, {Key::LeftAlt, Key::Alt}},
    {SDL_SCANCODE_RALT, {Key::RightAlt, Key::Alt}},
    {SDL_SCANCODE_SEMICOLON, {Key{186}}},
    {SDL_SCANCODE_EQUALS, {Key{187}}},
    {SDL_SCANCODE_COMMA, {Key{188}}},
    {SDL_SCANCODE_MINUS, {Key{189}}},
    {SDL_SCANCODE_PERIOD, {Key{190}}},
    {SDL_SCANCODE_SLASH, {Key{191}}},
    {SDL_SCANCODE_GRAVE, {Key{192}}},
    {SDL_SCANCODE_LEFTBRACKET, {Key{219}}},
    {SDL_SCANCODE_BACKSLASH, {Key{220}}},
    {SDL_SCANCODE_RIGHTBRACKET, {Key{221}}},
    {SDL_SCANCODE_APOSTROPHE, {Key{222}}},
    {SDL_SCANCODE_NONUSBACKSLASH, {Key{226}}},
};

}  // namespace

ScancodeKeys KeysOf(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return {KeyAfter(Key::A, sc - SDL_SCANCODE_A)};
    // SDL orders the digit row 1..9, 0.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return {KeyAfter(Key::Digit0, 1 + (sc - SDL_SCANCODE_1))};
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return {KeyAfter(Key::F1, sc - SDL_SCANCODE_F1)};
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return {KeyAfter(Key::Numpad0, 1 + (sc - SDL_SCANCODE_KP_1))};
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
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) pointer_.inside = false;
            if (event.window.event == SDL_WINDOWEVENT_ENTER) pointer_.inside = true;
            return;
        case SDL_MOUSEMOTION:
            pointer_.inside = true;
            pointer_.x = event.motion.x;
            pointer_.y = event.motion.y;
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) return;
            pointer_.x = event.button.x;
            pointer_.y = event.button.y;
            pointer_.leftDown = event.type == SDL_MOUSEBUTTONDOWN;
            if (pointer_.leftDown) {
                ++pointer_.leftPresses;
                pointer_.pressX = event.button.x;
                pointer_.pressY = event.button.y;
            } else {
                ++pointer_.leftReleases;
                pointer_.releaseX = event.button.x;
                pointer_.releaseY = event.button.y;
            }
            return;
        case SDL_MOUSEWHEEL:
            pointer_.wheel +=
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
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
    const ScancodeKeys keys = KeysOf(static_cast<SDL_Scancode>(sc));
    for (Key key : {keys.own, keys.shared}) {
        if (key == Key::None) continue;
        const int vk = KeyCode(key);
        if (press) {
            if (presses_.size() < 64 && key == keys.own) presses_.push_back(key);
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

bool SdlKeyboard::KeyDown(Key key) {
    Poll();
    if (!Valid(key)) return false;
    const int vk = KeyCode(key);
    bool down = held_[vk] > 0 || latched_[vk];
    latched_[vk] = false;
    return down;
}

int SdlKeyboard::KeyHit(Key key) {
    Poll();
    if (!Valid(key)) return 0;
    const int vk = KeyCode(key);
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
    presses_.clear();
}

std::vector<Key> SdlKeyboard::TakePresses() {
    Poll();
    return std::exchange(presses_, {});
}

PointerState SdlKeyboard::ReadPointer() {
    Poll();
    const PointerState state = pointer_;
    pointer_.leftPresses = 0;
    pointer_.leftReleases = 0;
    pointer_.wheel = 0;
    return state;
}

bool SdlKeyboard::CloseRequested() {
    Poll();
    return closeRequested_;
}

}  // namespace kelvarn
