// Switching the process to a German locale for the check that dates keep English month
// names: the way differs per system (locale_switch_posix.cpp, locale_switch_win32.cpp).
#pragma once

#include <string>

namespace kelvarn {

// Switches the process to a German locale. False when none can be had; folderMade
// receives a private folder made for it, if any (the caller removes it).
bool SwitchToGermanLocale(std::string& folderMade);
// Undoes what the switch set up beside the locale itself.
void ForgetPrivateLocales();

}  // namespace kelvarn
