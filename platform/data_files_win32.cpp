// The user's state folder on Windows: the local application data folder, which stays on
// this machine (%LOCALAPPDATA%, read through the wide API so that every name is kept).
#include <string>

#include "archive/wide_path.h"
#include "platform/data_files.h"
#include "platform/win32_api.h"

namespace kelvarn {

Text UserStateDirectory() {
    std::u16string folder(MAX_PATH, u'\0');
    for (;;) {
        const DWORD got =
            GetEnvironmentVariableW(L"LOCALAPPDATA", reinterpret_cast<wchar_t*>(folder.data()),
                                    static_cast<DWORD>(folder.size()));
        if (got == 0) return Text();
        if (got < folder.size()) {
            folder.resize(got);
            return PathFromWide(folder);
        }
        folder.resize(got);  // the size asked for, with its terminating NUL
    }
}

}  // namespace kelvarn
