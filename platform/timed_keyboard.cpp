// The keyboard that plays timed events.
#include "platform/timed_keyboard.h"

#include <algorithm>
#include <utility>

namespace kelvarn {

TimedKeyboard::TimedKeyboard(ClockPtr clock, std::vector<TimedEvent> events)
    : clock_(std::move(clock)), events_(std::move(events)) {}

void TimedKeyboard::Take(const TimedEvent& event) {
    switch (event.kind) {
        case TimedEvent::Kind::KeyDown:
            keys_.Press(KeyCode(event.key), event.key, Key::None);
            return;
        case TimedEvent::Kind::KeyUp:
            keys_.Release(KeyCode(event.key), event.key, Key::None);
            return;
        case TimedEvent::Kind::PointerMove:
            pointer_.Move(event.x, event.y);
            return;
        case TimedEvent::Kind::Close:
            closeRequested_ = true;
            return;
    }
}

void TimedKeyboard::Poll() {
    const uint64_t now = clock_->NowMs();
    while (next_ < events_.size() && events_[next_].atMs <= now) Take(events_[next_++]);
    // Also holds for an empty script, whose first Poll requests the close.
    if (next_ == events_.size()) closeRequested_ = true;
}

bool TimedKeyboard::WaitForInput(Clock& clock, int timeoutMs) {
    Wait wait;
    wait.fromMs = clock.NowMs();
    const uint64_t limit = wait.fromMs + static_cast<uint64_t>(timeoutMs > 0 ? timeoutMs : 0);
    wait.woken = next_ < events_.size() && events_[next_].atMs <= limit;
    // An event already due gives fromMs, so there is no sleep. From 100 with a timeout of 50, an
    // event at 120 sleeps 20 and wakes; one at 200 sleeps the full 50 and does not.
    const uint64_t until = wait.woken ? std::max(events_[next_].atMs, wait.fromMs) : limit;
    if (until > wait.fromMs) clock.SleepMs(static_cast<int>(until - wait.fromMs));
    wait.untilMs = clock.NowMs();
    // The event itself stays in the script; next_ moves on only in Poll.
    waits_.push_back(wait);
    return wait.woken;
}

void TimedKeyboard::Flush() {
    // Takes in the events already due first, so that their keys are forgotten too and do not turn
    // up at the next Poll.
    Poll();
    keys_.Flush();
}

}  // namespace kelvarn
