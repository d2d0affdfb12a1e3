// A folder of the process's own under the system's temporary folder, for programs that
// must hand files to the code they drive (fuzz targets of paths that read or write files).
#pragma once

#include <filesystem>

namespace kelvarn::testkit {

class ScratchFolder {
public:
    // Makes a new folder (kelvarn-scratch-XXXXXX); ends the process when it cannot.
    ScratchFolder();
    // Removes the folder and everything in it.
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace kelvarn::testkit
