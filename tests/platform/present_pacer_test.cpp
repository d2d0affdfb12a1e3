// The software timer of WaitForFrame on a recorded time: where each wait ends, a late
// caller, and pacing off.
#include "platform/present_pacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <vector>

#include "tests/platform/recorded_pacer_time.h"

namespace kelvarn {
namespace {

using namespace std::chrono_literals;

struct PacerStep {
    enum Kind { Wait, Off, On } kind = Wait;
    std::chrono::milliseconds workBefore{0};  // the caller's time before the step
};

struct PacerCase {
    const char* name;
    int hertz;
    std::vector<PacerStep> steps;
    std::vector<int> wakeTicks;  // where the sleeps end, in periods from the start
    bool readsTime = true;
};
void PrintTo(const PacerCase& c, std::ostream* os) {
    *os << c.name;
}

class PresentPacerWaits : public ::testing::TestWithParam<PacerCase> {};

TEST_P(PresentPacerWaits, EndOnTheTicks) {
    const PacerCase& c = GetParam();
    auto time = std::make_shared<RecordedPacerTime>();
    PresentPacer pacer(c.hertz, time);
    const int readsAtStart = time->reads;
    for (const PacerStep& step : c.steps) {
        time->Advance(step.workBefore);
        if (step.kind == PacerStep::Wait) pacer.Wait();
        if (step.kind == PacerStep::Off) pacer.SetOn(false);
        if (step.kind == PacerStep::On) pacer.SetOn(true);
    }
    EXPECT_EQ(time->wakes, PacerTicks(c.hertz > 0 ? c.hertz : 1, c.wakeTicks));
    if (!c.readsTime) {
        EXPECT_EQ(time->reads, readsAtStart);
    }
}

constexpr PacerStep kWait{PacerStep::Wait}, kOff{PacerStep::Off};
PacerStep WaitAfter(std::chrono::milliseconds work) {
    return {PacerStep::Wait, work};
}
PacerStep OnAfter(std::chrono::milliseconds work) {
    return {PacerStep::On, work};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PresentPacerWaits,
    ::testing::Values(
        // Each wait ends on the next tick, the first one at once.
        PacerCase{"BackToBack", 50, {kWait, kWait, kWait, kWait}, {0, 1, 2, 3}},
        PacerCase{"WorkBetweenTheWaits",
                  60,
                  {kWait, WaitAfter(5ms), WaitAfter(10ms), WaitAfter(16ms)},
                  {0, 1, 2, 3}},
        // More than a tick late: no sleep, and the ticks count on from the late wait
        // (at 60 ms: the next one at 80 ms).
        PacerCase{"LateCallerCountsFromThen", 50, {kWait, WaitAfter(60ms), WaitAfter(5ms)}, {0, 4}},
        // At 0 Hz, or with pacing off, a wait neither sleeps nor reads the time.
        PacerCase{"NoRate", 0, {kWait, WaitAfter(5ms), kWait}, {}, false},
        PacerCase{"Off", 50, {kOff, kWait, WaitAfter(5ms), kWait}, {}, false},
        // On again, the ticks count from then (1 s = 50 ticks later).
        PacerCase{"OnAgain", 50, {kWait, kOff, kWait, OnAfter(1000ms), kWait, kWait}, {0, 50, 51}}),
    [](const ::testing::TestParamInfo<PacerCase>& info) { return info.param.name; });

// The steady clock's pacer sleeps for real: four waits at 50 Hz span at least three
// periods (a lower bound, which a busy machine only lengthens).
TEST(PresentPacerSteadyTime, SleepsToTheTicks) {
    PresentPacer pacer(50);
    const auto start = PresentPacer::Clock::now();
    for (int i = 0; i < 4; ++i) pacer.Wait();
    EXPECT_GE(PresentPacer::Clock::now() - start, 60ms);
}

}  // namespace
}  // namespace kelvarn
