// The local calendar time on POSIX systems.
#include "platform/clock.h"

namespace kelvarn {

std::tm SystemClock::LocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace kelvarn
