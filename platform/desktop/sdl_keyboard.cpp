// SDL scancodes to the program's key codes, and the keyboard state kept from SDL's
// key and window events.
#include "platform/desktop/sdl_keyboard.h"

#include <utility>

namespace kelvarn {

namespace {

// Turns SDL's event queue into the key, pointer and close state that the viewer asks for. Handle
// sorts each event into keys_, pointer_ or closeRequested_, and the queries first Drain what is
// already queued, so they answer from up-to-date state. Fresh events are fetched from the window
// system by Poll, WaitForInput and SyncHeldKeys; the other queries alone bring in nothing new.
// KeysOf supplies the key codes, by arithmetic for runs of scancodes and from kNamedKeys for the
// rest.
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

// Each run counts on SDL numbering its scancodes without gaps. The digit 3 is two past
// SDL_SCANCODE_1, so it becomes the key 1 + 2 = 3 after Digit0. The 0 key follows 9 in SDL's order
// and therefore has its own table entry.
ScancodeKeys KeysOf(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return {KeyAfter(Key::A, sc - SDL_SCANCODE_A)};
    // SDL orders the digit row 1..9, 0.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return {KeyAfter(Key::Digit0, 1 + (sc - SDL_SCANCODE_1))};
    // The run stops at F12 because SDL numbers F13 and later elsewhere, not straight after F12.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return {KeyAfter(Key::F1, sc - SDL_SCANCODE_F1)};
    // The keypad is ordered 1..9, 0 as well, so its 0 is also in the table.
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return {KeyAfter(Key::Numpad0, 1 + (sc - SDL_SCANCODE_KP_1))};
    for (const NamedKey& key : kNamedKeys)
        if (key.scancode == sc) return key.keys;
    // A scancode in neither a run nor the table gives default keys; Handle still passes its press
    // and release on.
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
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) pointer_.Leave();
            if (event.window.event == SDL_WINDOWEVENT_ENTER) pointer_.Enter();
            // The releases go to another window from now on.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) keys_.ReleaseAll();
            return;
        case SDL_MOUSEMOTION:
            pointer_.Move(event.motion.x, event.motion.y);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Other buttons are dropped here, so the pointer state follows the left one alone.
            if (event.button.button != SDL_BUTTON_LEFT) return;
            pointer_.LeftButton(event.type == SDL_MOUSEBUTTONDOWN, event.button.x, event.button.y);
            return;
        case SDL_MOUSEWHEEL:
            // SDL reports a flipped wheel with the opposite sign, so a y of -2 becomes 2 and both
            // settings reach the pointer state in one direction.
            pointer_.Wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                           : event.wheel.y);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            break;
        default:
            return;
    }
    int sc = event.key.keysym.scancode;
    // The range is checked before the cast to SDL_Scancode and before the number reaches the key
    // state; keys that SDL cannot identify end here.
    if (sc <= SDL_SCANCODE_UNKNOWN || sc >= SDL_NUM_SCANCODES) return;
    // Auto-repeat changes nothing; KeyState ignores a second press of a key already down
    // and the release of a key forgotten by Flush.
    if (event.key.repeat) return;
    // The scancode goes along with the codes because two physical keys can give the same one:
    // Return and keypad Enter both give Key::Return.
    const ScancodeKeys keys = KeysOf(static_cast<SDL_Scancode>(sc));
    if (event.type == SDL_KEYDOWN)
        keys_.Press(sc, keys.own, keys.shared);
    else
        keys_.Release(sc, keys.own, keys.shared);
}

// Skips the pump once after a wait that timed out, since that wait has just done it, then clears
// the flag so that the next call pumps again.
void SdlKeyboard::Poll() {
    if (!pumped_) SDL_PumpEvents();
    pumped_ = false;
    Drain();
}

// SDL_PeepEvents takes the queued events without pumping, so a query costs no call to the
// window system.
void SdlKeyboard::Drain() {
    SDL_Event event;
    // Takes events one at a time in queue order; an empty queue (0) or an error (-1) ends the
    // loop.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        Handle(event);
}

// True means that some event is queued, even one Handle ignores. The null event pointer leaves it
// in the queue for the next Drain. SDL does the waiting in real time, so the clock is not used; a
// timeout of 0 or less only looks and returns at once.
bool SdlKeyboard::WaitForInput(Clock&, int timeoutMs) {
    if (timeoutMs > 0) {
        const bool woken = SDL_WaitEventTimeout(nullptr, timeoutMs) != 0;
        // A wait that ends without an event has read everything the window system sent
        // before it ended; a later event ends the next wait at once.
        pumped_ = !woken;
        return woken;
    }
    SDL_PumpEvents();
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

bool SdlKeyboard::KeyDown(Key key) {
    Drain();
    return keys_.KeyDown(key);
}

int SdlKeyboard::KeyHit(Key key) {
    Drain();
    return keys_.KeyHit(key);
}

// Polls first, so that presses already sent by the window system are taken in and forgotten too,
// and do not turn up as new ones afterwards.
void SdlKeyboard::Flush() {
    Poll();
    keys_.Flush();
}

std::vector<Key> SdlKeyboard::TakePresses() {
    Drain();
    return keys_.TakePresses();
}

PointerState SdlKeyboard::ReadPointer() {
    Drain();
    return pointer_.Read();
}

// Lets go of keys that keys_ still holds but SDL no longer reports as down. The pump comes first
// because it is what brings SDL's state array up to date. A scancode beyond the array counts as
// not down. Events queued by the pump stay there until the next Drain.
void SdlKeyboard::SyncHeldKeys() {
    SDL_PumpEvents();
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    keys_.ReleaseKeysNotDown(
        [&](int scancode) { return state && scancode < count && state[scancode] != 0; });
}

// Reading does not clear the request, so later calls still see it.
bool SdlKeyboard::CloseRequested() {
    Drain();
    return closeRequested_;
}

}  // namespace kelvarn
