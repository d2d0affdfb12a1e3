// A new folder of its own under the system's temporary folder, for tests, benchmarks and
// the fuzz targets that hand files to the code, on every system (no mkdtemp on Windows).
#pragma once

#include <filesystem>
#include <string>

namespace kelvarn::testkit {

// Creates "PREFIX-" plus a random suffix under the temporary folder and returns its path;
// empty when no folder could be made.
std::filesystem::path MakeTempFolder(const std::string& prefix);

// A folder made by MakeTempFolder that goes, with everything in it, with the object.
class TempFolder {
public:
    // Makes the folder; ends the process when it cannot (a program without its folder
    // has nothing to work in).
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace kelvarn::testkit
