// The software timer of PresentPacer.
#include "platform/present_pacer.h"

#include <thread>
#include <utility>

namespace kelvarn {

namespace {

class SteadyClockTime : public PresentPacer::Time {
public:
    PresentPacer::Clock::time_point Now() override { return PresentPacer::Clock::now(); }
    // A sleep of the system may end a little early (Windows' timer ticks); it is slept
    // again until the time has come.
    void SleepUntil(PresentPacer::Clock::time_point when) override {
        while (PresentPacer::Clock::now() < when) std::this_thread::sleep_until(when);
    }
};

}  // namespace

std::shared_ptr<PresentPacer::Time> PresentPacer::SteadyTime() {
    static const std::shared_ptr<Time> time = std::make_shared<SteadyClockTime>();
    return time;
}

PresentPacer::PresentPacer(int hertz, std::shared_ptr<Time> time)
    : time_(time ? std::move(time) : SteadyTime()) {
    if (hertz > 0)
        period_ =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hertz));
    SetOn(true);
}

void PresentPacer::SetOn(bool on) {
    on_ = on && period_ > Clock::duration::zero();
    if (on_) next_ = time_->Now();
}

void PresentPacer::SetTime(std::shared_ptr<Time> time) {
    time_ = time ? std::move(time) : SteadyTime();
    if (on_) next_ = time_->Now();
}

void PresentPacer::Wait() {
    if (!on_) return;
    const Clock::time_point now = time_->Now();
    if (next_ + period_ <= now)
        next_ = now;  // more than a tick late: count ticks from now
    else
        time_->SleepUntil(next_);
    next_ += period_;
}

}  // namespace kelvarn
