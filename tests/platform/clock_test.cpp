// Date and time texts (English months whatever the locale) and the clocks.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/web_build_skip.h"
#include "tests/platform/locale_switch.h"

namespace kelvarn {
namespace {

// Checks the date and time texts against fixed strings and strftime, then the fake and the real
// clock. Calendar builds the broken-down times that the formatting tests feed in, and the fake
// clock starts from one of them. ExpectEnglishDates is run twice, once in the locale the process
// has and once after a switch to German, where the texts must not change.
std::tm Calendar(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, so March 2026 is stored as 126 and 2.
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    return when;
}

const char* const kExpectedDates[12] = {"05 Jan 2026", "05 Feb 2026", "05 Mar 2026", "05 Apr 2026",
                                        "05 May 2026", "05 Jun 2026", "05 Jul 2026", "05 Aug 2026",
                                        "05 Sep 2026", "05 Oct 2026", "05 Nov 2026", "05 Dec 2026"};

void ExpectEnglishDates() {
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(FormatDate(Calendar(2026, month, 5)), T(kExpectedDates[month - 1]));
}

TEST(FormatDate, EnglishMonthAbbreviationsForAllMonths) {
    ExpectEnglishDates();
    // The same text strftime gives for "%d %b %Y" in the C locale.
    for (int month = 1; month <= 12; ++month) {
        // Day 28 exists in every month, February included.
        const std::tm when = Calendar(1999, month, 28);
        char text[32];
        std::strftime(text, sizeof text, "%d %b %Y", &when);
        EXPECT_EQ(FormatDate(when), T(text));
    }
    EXPECT_EQ(FormatDate(Calendar(2026, 12, 31)), T("31 Dec 2026"));
}

TEST(FormatDate, DoesNotFollowTheLocale) {
    SKIP_IN_WEB_BUILD("the web build's C library has no locales to switch to");
    // GTK sets the process locale from the environment; the log keeps English months.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    std::string folder;
    const bool switched = SwitchToGermanLocale(folder);
    if (!folder.empty()) std::filesystem::remove_all(folder);  // the locale is loaded by now
    if (!switched) GTEST_SKIP() << "no German locale available (localedef failed)";
    char german[32];
    const std::tm march = Calendar(2026, 3, 5);
    std::strftime(german, sizeof german, "%b", &march);
    // Proves that the C library now abbreviates March differently; otherwise the English dates
    // below would show nothing.
    EXPECT_STRNE(german, "Mar") << "the locale did not switch";
    ExpectEnglishDates();
    EXPECT_EQ(FormatTime(Calendar(2026, 3, 5, 7, 8, 9)), T("07:08:09"));
    // The locale is process-wide and would carry over into tests that run later.
    std::setlocale(LC_ALL, saved.c_str());
    ForgetPrivateLocales();
}

TEST(FormatTime, TwentyFourHourClockWithLeadingZeros) {
    EXPECT_EQ(FormatTime(Calendar(2026, 1, 1, 0, 0, 0)), T("00:00:00"));
    EXPECT_EQ(FormatTime(Calendar(2026, 1, 1, 23, 59, 59)), T("23:59:59"));
    EXPECT_EQ(FormatTime(Calendar(2026, 1, 1, 14, 3, 9)), T("14:03:09"));
}

TEST(FakeClock, SleepingAdvancesTheCalendarAndIsCounted) {
    // One second before the leap day of 2024, so that a short sleep changes second, day and date
    // at once.
    FakeClock clock(Calendar(2024, 2, 28, 23, 59, 59));
    EXPECT_EQ(FormatDate(clock.LocalTime()), T("28 Feb 2024"));
    EXPECT_EQ(clock.NowMs(), 0u);
    clock.SleepMs(600);
    EXPECT_EQ(FormatTime(clock.LocalTime()), T("23:59:59"));
    clock.SleepMs(600);  // 1.2 s: into the leap day
    EXPECT_EQ(FormatDate(clock.LocalTime()), T("29 Feb 2024"));
    EXPECT_EQ(FormatTime(clock.LocalTime()), T("00:00:00"));
    clock.SleepMs(0);
    clock.SleepMs(-50);  // counted, but time does not run backwards
    // All four calls count, but only the two of 600 ms add time.
    EXPECT_EQ(clock.sleeps, 4);
    EXPECT_EQ(clock.sleptMs, 1200);
    EXPECT_EQ(clock.NowMs(), 1200u);
    // A full day from 29 February, 00:00:00 ends on 1 March.
    clock.SleepMs(86400 * 1000);
    EXPECT_EQ(FormatDate(clock.LocalTime()), T("01 Mar 2024"));
}

TEST(SystemClock, SleepsOnAMonotonicScale) {
    SystemClock clock;
    const uint64_t before = clock.NowMs();
    clock.SleepMs(30);
    EXPECT_GE(clock.NowMs() - before, 30u);
    const std::tm now = clock.LocalTime();
    EXPECT_GE(now.tm_year + 1900, 2024);
    EXPECT_GE(now.tm_mday, 1);
}

}  // namespace
}  // namespace kelvarn
