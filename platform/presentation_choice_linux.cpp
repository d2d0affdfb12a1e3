// The GPU render nodes of a Linux desktop, under /dev/dri.
#include <filesystem>
#include <system_error>

#include "platform/presentation_choice.h"

namespace kelvarn {

bool HasGpuRenderNode() {
    std::error_code error;
    for (std::filesystem::directory_iterator it("/dev/dri", error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
    }
    return false;
}

}  // namespace kelvarn
