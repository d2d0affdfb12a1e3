// Terminal detection over POSIX descriptors.
#include <unistd.h>

#include "platform/terminal.h"

namespace kelvarn {

bool IsTerminal(StandardStream stream) {
    return isatty(static_cast<int>(stream)) == 1;
}

}  // namespace kelvarn
