// PresentPacer: paces the presentation of pictures to a refresh rate with a software
// timer, so that it holds without vertical synchronisation (e.g. under Xvfb).
#pragma once

#include <chrono>
#include <memory>

namespace kelvarn {

class PresentPacer {
public:
    using Clock = std::chrono::steady_clock;
    // Where the pacer reads the time and sleeps: the steady clock (SteadyTime), or a
    // test's own time that records the waits.
    class Time {
    public:
        virtual ~Time() = default;
        virtual Clock::time_point Now() = 0;
        virtual void SleepUntil(Clock::time_point when) = 0;
    };
    // The steady clock and std::this_thread::sleep_until.
    static std::shared_ptr<Time> SteadyTime();

    // Paced to hertz pictures a second; 0 or less: never waits. Null time: SteadyTime().
    explicit PresentPacer(int hertz, std::shared_ptr<Time> time = nullptr);
    // Pacing on (the default when a rate was given) or off, e.g. for measurements.
    void SetOn(bool on);
    bool On() const { return on_; }
    // Takes the time from there (null: SteadyTime()); the ticks count from its present
    // time.
    void SetTime(std::shared_ptr<Time> time);
    // Sleeps until the next tick of the rate; a caller more than a tick late waits not
    // at all, and the ticks count from then on. Unpaced, it neither reads the time nor
    // sleeps.
    void Wait();

private:
    std::shared_ptr<Time> time_;
    Clock::duration period_{};
    bool on_ = false;
    Clock::time_point next_;
};

}  // namespace kelvarn
