// Terminal detection and width over POSIX descriptors.
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/terminal.h"

namespace kelvarn {

bool IsTerminal(StandardStream stream) {
    return isatty(static_cast<int>(stream)) == 1;
}

int TerminalColumns(StandardStream stream) {
    winsize size{};
    if (!IsTerminal(stream) || ioctl(static_cast<int>(stream), TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

}  // namespace kelvarn
