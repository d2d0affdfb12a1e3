// Terminal detection on Windows: a standard stream is a terminal when it is a console
// (GetConsoleMode succeeds); NUL, files and pipes are not. Its width is that of the
// console window.
#include "platform/terminal.h"
#include "platform/win32_api.h"

namespace kelvarn {

namespace {

HANDLE StandardHandle(StandardStream stream) {
    return GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

}  // namespace

bool IsTerminal(StandardStream stream) {
    const HANDLE handle = StandardHandle(stream);
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

int TerminalColumns(StandardStream stream) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!IsTerminal(stream) || !GetConsoleScreenBufferInfo(StandardHandle(stream), &info)) return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

}  // namespace kelvarn
