// The user's state folder on POSIX systems: the XDG base directory.
#include <cstdlib>
#include <string>

#include "platform/data_files.h"

namespace kelvarn {

Text UserStateDirectory() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return TextFromBytes(state);
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return TextFromBytes(std::string(home) + "/.local/state");
    return Text();
}

}  // namespace kelvarn
