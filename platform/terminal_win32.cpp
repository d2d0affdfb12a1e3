// Terminal detection on Windows: a standard stream is a terminal when it is a console
// (GetConsoleMode succeeds); NUL, files and pipes are not.
#include "platform/terminal.h"
#include "platform/win32_api.h"

namespace kelvarn {

bool IsTerminal(StandardStream stream) {
    const HANDLE handle =
        GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

}  // namespace kelvarn
