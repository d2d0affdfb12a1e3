// Open files of the test process on Windows: the process's handle count.
#include "platform/win32_api.h"
#include "tests/graphics/open_files.h"

namespace kelvarn {

long OpenFileCount() {
    DWORD count = 0;
    return GetProcessHandleCount(GetCurrentProcess(), &count) ? static_cast<long>(count) : -1;
}

}  // namespace kelvarn
