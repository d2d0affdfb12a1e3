// The local calendar time on Windows.
#include "platform/clock.h"

namespace kelvarn {

std::tm SystemClock::LocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    return local;
}

}  // namespace kelvarn
