// The software timer of PresentPacer.
#include "platform/present_pacer.h"

#include <thread>

namespace kelvarn {

PresentPacer::PresentPacer(int hertz) {
    if (hertz > 0)
        period_ =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hertz));
    SetOn(true);
}

void PresentPacer::SetOn(bool on) {
    on_ = on && period_ > Clock::duration::zero();
    next_ = Clock::now();
}

void PresentPacer::Wait() {
    if (!on_) return;
    const Clock::time_point now = Clock::now();
    if (next_ + period_ <= now)
        next_ = now;  // more than a tick late: count ticks from now
    else
        std::this_thread::sleep_until(next_);
    next_ += period_;
}

}  // namespace kelvarn
