// The system clock, the fake clock, and date and time texts that never depend on the
// locale (the month names come from our own table, not from strftime's %b).
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace kelvarn {

std::tm SystemClock::LocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

void SystemClock::SleepMs(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint64_t SystemClock::NowMs() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// The calendar fields are kept as a UTC time stamp, so that advancing them is plain
// arithmetic, free of the machine's time zone and daylight saving changes.
FakeClock::FakeClock(std::tm start) {
    start_ = timegm(&start);
}

std::tm FakeClock::LocalTime() {
    const std::time_t now = start_ + static_cast<std::time_t>(nowMs_ / 1000);
    std::tm when{};
    gmtime_r(&now, &when);
    return when;
}

void FakeClock::SleepMs(int milliseconds) {
    ++sleeps;
    if (milliseconds <= 0) return;
    sleptMs += milliseconds;
    nowMs_ += static_cast<uint64_t>(milliseconds);
}

Text FormatDate(const std::tm& when) {
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* month = when.tm_mon >= 0 && when.tm_mon < 12 ? kMonths[when.tm_mon] : "???";
    char text[64];
    std::snprintf(text, sizeof text, "%02d %s %lld", when.tm_mday, month, 1900LL + when.tm_year);
    return T(text);
}

Text FormatTime(const std::tm& when) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", when.tm_hour, when.tm_min, when.tm_sec);
    return T(text);
}

}  // namespace kelvarn
