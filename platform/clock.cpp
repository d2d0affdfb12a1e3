// The system clock, the fake clock, and date and time texts that never depend on the
// locale (the month names come from our own table, not from strftime's %b).
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace kelvarn {

void SystemClock::SleepMs(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint64_t SystemClock::NowMs() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// The calendar fields are kept as seconds since 1970 on the proleptic Gregorian calendar
// without time zone, so that advancing them is plain arithmetic, free of the machine's
// time zone and daylight saving changes. Out-of-range fields carry over as in timegm.
FakeClock::FakeClock(std::tm start) {
    using namespace std::chrono;
    const year_month_day firstOfMonth =
        year(start.tm_year + 1900) / January / 1 + months(start.tm_mon);
    const sys_seconds when = sys_days(firstOfMonth) + days(start.tm_mday - 1) +
                             hours(start.tm_hour) + minutes(start.tm_min) + seconds(start.tm_sec);
    start_ = static_cast<std::time_t>(when.time_since_epoch().count());
}

std::tm FakeClock::LocalTime() {
    using namespace std::chrono;
    const sys_seconds now(
        seconds(static_cast<int64_t>(start_) + static_cast<int64_t>(nowMs_ / 1000)));
    const sys_days today = floor<days>(now);
    const year_month_day date(today);
    const hh_mm_ss clock(now - today);
    std::tm when{};
    when.tm_year = static_cast<int>(date.year()) - 1900;
    when.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    when.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    when.tm_hour = static_cast<int>(clock.hours().count());
    when.tm_min = static_cast<int>(clock.minutes().count());
    when.tm_sec = static_cast<int>(clock.seconds().count());
    when.tm_wday = static_cast<int>(weekday(today).c_encoding());
    when.tm_yday = static_cast<int>((today - sys_days(date.year() / January / 1)).count());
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
