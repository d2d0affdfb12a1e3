// A folder of the tool's own for files that are thrown away, removed with its contents at
// the end.
#pragma once

#include <filesystem>
#include <string>

namespace kelvarn::tool {

// A new folder under the system's temporary folder, removed with its contents at the end.
// On Linux it lies in the memory file system /dev/shm when there is one: what is written
// there is thrown away, so the syncs of its files need not wait for a disk.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool Made() const { return !path_.empty(); }
    // The folder's path as bytes (UTF-8 on Windows).
    std::string Path() const;

private:
    std::filesystem::path path_;
};

}  // namespace kelvarn::tool
