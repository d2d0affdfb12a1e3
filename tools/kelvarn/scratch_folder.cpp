/*
 * Makes a randomly named folder on construction and removes it with its contents on destruction.
 * When no folder could be made path_ stays empty, and the destructor then removes nothing.
 */
#include "tools/kelvarn/scratch_folder.h"

#include <random>

#ifdef __linux__
#include <unistd.h>

#include "platform/file_system.h"
#endif

namespace kelvarn::tool {

ScratchFolder::ScratchFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
#ifdef __linux__
    if (FolderState("/dev/shm") == 0 && ::access("/dev/shm", W_OK) == 0) base = "/dev/shm";
#endif
    std::random_device random;
    // A folder that already has the name makes create_directory return false with ec clear, so
    // another number is tried; a real error sets ec and ends the loop.
    for (int attempt = 0; attempt < 100 && !ec && path_.empty(); ++attempt) {
        std::filesystem::path candidate = base / ("kelvarn-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate, ec)) path_ = candidate;
    }
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string ScratchFolder::Path() const {
    const std::u8string text = path_.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace kelvarn::tool
