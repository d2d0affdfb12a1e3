// PresentPacer: paces the presentation of pictures to a refresh rate with a software
// timer, so that it holds without vertical synchronisation (e.g. under Xvfb).
#pragma once

#include <chrono>

namespace kelvarn {

class PresentPacer {
public:
    // Paced to hertz pictures a second; 0 or less: never waits.
    explicit PresentPacer(int hertz);
    // Pacing on (the default when a rate was given) or off, e.g. for measurements.
    void SetOn(bool on);
    bool On() const { return on_; }
    // Sleeps until the next tick of the rate; a caller more than a tick late waits not
    // at all, and the ticks count from then on.
    void Wait();

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration period_{};
    bool on_ = false;
    Clock::time_point next_;
};

}  // namespace kelvarn
