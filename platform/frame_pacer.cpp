// The software timer of presentation.
#include "platform/frame_pacer.h"

#include <thread>

namespace kelvarn {

FramePacer::FramePacer(int hertz) {
    if (hertz > 0) {
        period_ =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hertz));
        on_ = true;
    }
    next_ = Clock::now();
}

void FramePacer::SetOn(bool on) {
    on_ = on && period_ > Clock::duration::zero();
    next_ = Clock::now();
}

void FramePacer::Wait() {
    if (!on_) return;
    const Clock::time_point now = Clock::now();
    if (next_ + period_ <= now)
        next_ = now;  // more than a tick late: count ticks from now
    else
        std::this_thread::sleep_until(next_);
    next_ += period_;
}

}  // namespace kelvarn
