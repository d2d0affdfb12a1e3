// Switching to a German locale on Windows: the C runtime knows it by name.
#include <clocale>

#include "tests/platform/locale_switch.h"

namespace kelvarn {

bool SwitchToGermanLocale(std::string&) {
    for (const char* name : {"German_Germany.1252", "de-DE", "German"})
        if (std::setlocale(LC_ALL, name)) return true;
    return false;
}

void ForgetPrivateLocales() {}

}  // namespace kelvarn
