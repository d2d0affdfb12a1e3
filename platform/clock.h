// Local date and time as text (English month names whatever the locale), sleeping,
// and a fake clock for tests.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>

#include "archive/text.h"

namespace kelvarn {

class Clock {
public:
    virtual ~Clock() = default;
    // The local calendar time now.
    virtual std::tm LocalTime() = 0;
    // Sleeps (or, for a fake clock, advances) that many milliseconds.
    virtual void SleepMs(int milliseconds) = 0;
    // Milliseconds on a monotonic scale.
    virtual uint64_t NowMs() = 0;
};
using ClockPtr = std::shared_ptr<Clock>;

class SystemClock : public Clock {
public:
    std::tm LocalTime() override;
    void SleepMs(int milliseconds) override;
    uint64_t NowMs() override;
};

// Starts at a given calendar time; SleepMs advances it and is counted.
class FakeClock : public Clock {
public:
    explicit FakeClock(std::tm start);
    std::tm LocalTime() override;
    void SleepMs(int milliseconds) override;
    uint64_t NowMs() override { return nowMs_; }
    int sleeps = 0;
    int64_t sleptMs = 0;

private:
    std::time_t start_;
    uint64_t nowMs_ = 0;
};

// "%d %b %Y", e.g. "05 Mar 2026", with English month abbreviations.
Text FormatDate(const std::tm& when);
// "%H:%M:%S", e.g. "14:03:59".
Text FormatTime(const std::tm& when);

}  // namespace kelvarn
