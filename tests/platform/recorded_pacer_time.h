// A PresentPacer time for tests: it stands still but for the pacer's sleeps, which move
// it on to their end; it records each sleep's end and counts the reads.
#pragma once

#include <chrono>
#include <vector>

#include "platform/present_pacer.h"

namespace kelvarn {

class RecordedPacerTime : public PresentPacer::Time {
public:
    using Clock = PresentPacer::Clock;
    Clock::time_point Now() override {
        ++reads;
        return now_;
    }
    void SleepUntil(Clock::time_point when) override {
        wakes.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(when - start_));
        if (when > now_) now_ = when;
    }
    // The work of a caller between two waits.
    void Advance(Clock::duration by) { now_ += by; }

    std::vector<std::chrono::nanoseconds> wakes;  // each sleep's end, from the start
    int reads = 0;

private:
    const Clock::time_point start_ = Clock::time_point() + std::chrono::hours(1);
    Clock::time_point now_ = start_;
};

// The ticks of a rate: k periods of 1 / hertz seconds from the start, for each k.
inline std::vector<std::chrono::nanoseconds> PacerTicks(int hertz, std::vector<int> ks) {
    const auto period = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double>(1.0 / hertz));
    std::vector<std::chrono::nanoseconds> ticks;
    for (int k : ks) ticks.push_back(k * period);
    return ticks;
}

}  // namespace kelvarn
