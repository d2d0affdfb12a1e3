// Switching to a German locale on POSIX systems: an installed one, or one compiled with
// localedef into a private folder found through LOCPATH.
#include <stdlib.h>

#include <clocale>
#include <cstdlib>

#include "tests/platform/locale_switch.h"
#include "tools/testkit/temp_folder.h"

namespace kelvarn {

// Switches the process to a German locale: an installed one, or else one compiled with
// localedef into a private folder (LOCPATH), so the check does not depend on which
// locales the machine has generated. False when neither works; folder receives the
// private folder made, if any.
bool SwitchToGermanLocale(std::string& folderMade) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"})
        if (std::setlocale(LC_ALL, name)) return true;
    const std::string folder = testkit::MakeTempFolder("kelvarn-locale").string();
    if (folder.empty()) return false;
    folderMade = folder;
    const std::string command =
        std::string("localedef -i de_DE -f UTF-8 ") + folder + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    setenv("LOCPATH", folder.c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

void ForgetPrivateLocales() {
    unsetenv("LOCPATH");
}

}  // namespace kelvarn
