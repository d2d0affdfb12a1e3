// Window events at set times for the headless viewer tests: a timed keyboard that watches
// the viewer at each turn, and scripts of held keys, pointer moves and the window system's
// own key repeats.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/timed_keyboard.h"

namespace kelvarn::viewertest {

using Kind = TimedEvent::Kind;

// A timed keyboard that notes, at each Poll, the clock's time and what watch() reads of
// the viewer then (before the events of that time are taken in).
class WatchedKeyboard : public TimedKeyboard {
public:
    WatchedKeyboard(ClockPtr clock, std::vector<TimedEvent> events, std::function<int()> watch)
        : TimedKeyboard(clock, std::move(events)),
          clock_(std::move(clock)),
          watch_(std::move(watch)) {}
    void Poll() override {
        seen.emplace_back(clock_->NowMs(), watch_());
        TimedKeyboard::Poll();
    }
    // The times of the turns that first see a new watched value. A turn that acts on a
    // key is followed at once by the next, so for a key these are the times of the turns
    // that acted.
    std::vector<uint64_t> ChangeTimes() const {
        std::vector<uint64_t> times;
        for (size_t i = 1; i < seen.size(); ++i)
            if (seen[i].second != seen[i - 1].second) times.push_back(seen[i].first);
        return times;
    }
    std::vector<std::pair<uint64_t, int>> seen;

private:
    ClockPtr clock_;
    std::function<int()> watch_;
};

// The key down at fromMs and up at toMs.
inline std::vector<TimedEvent> Hold(Key key, uint64_t fromMs, uint64_t toMs) {
    return {{fromMs, Kind::KeyDown, key}, {toMs, Kind::KeyUp, key}};
}
// Every everyMs from fromMs to toMs: the pointer moving along the top row of cells, or a
// key-down of a key already held (the window system's own repeat).
inline std::vector<TimedEvent> Moves(uint64_t fromMs, uint64_t toMs, uint64_t everyMs) {
    std::vector<TimedEvent> events;
    for (uint64_t t = fromMs; t <= toMs; t += everyMs)
        events.push_back({t, Kind::PointerMove, Key::None, static_cast<int>(t % 600), 5});
    return events;
}
inline std::vector<TimedEvent> Repeats(Key key, uint64_t fromMs, uint64_t toMs, uint64_t everyMs) {
    std::vector<TimedEvent> events;
    for (uint64_t t = fromMs; t <= toMs; t += everyMs) events.push_back({t, Kind::KeyDown, key});
    return events;
}
// The events together in the order of their times (those of one time in the order given),
// and the close at closeMs.
inline std::vector<TimedEvent> Script(const std::vector<std::vector<TimedEvent>>& parts,
                                      uint64_t closeMs) {
    std::vector<TimedEvent> events;
    for (const auto& part : parts) events.insert(events.end(), part.begin(), part.end());
    events.push_back({closeMs, Kind::Close});
    std::stable_sort(events.begin(), events.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.atMs < b.atMs; });
    return events;
}

}  // namespace kelvarn::viewertest
