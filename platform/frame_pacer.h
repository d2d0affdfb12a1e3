// Presentation paced to a refresh rate by a software timer, so that it holds without
// vertical sync (e.g. under Xvfb or Wine): the OpenGL canvas and the Windows software
// window use it.
#pragma once

#include <chrono>

namespace kelvarn {

class FramePacer {
public:
    // Ticks hertz times a second; 0 or less: never waits.
    explicit FramePacer(int hertz);
    // Pacing on (only where a rate was given) or off, e.g. for measurements; the ticks
    // start again from now.
    void SetOn(bool on);
    bool On() const { return on_; }
    // Sleeps until the next tick. A call more than a tick late does not sleep and counts
    // the ticks from now, so that a slow picture is not followed by a burst.
    void Wait();

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration period_{};
    bool on_ = false;
    Clock::time_point next_;
};

}  // namespace kelvarn
