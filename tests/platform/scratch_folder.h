// A folder of its own for the tests of the file calls (OutputFile, file_system.h): paths
// in it, files put into it, and what a file holds.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/testkit/temp_folder.h"

namespace kelvarn {

// The bytes of the file; empty when it cannot be read.
inline std::string FileContents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in the folder, one per line, in sorted order.
inline std::string FolderListing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& n : names) text += n + "\n";
    return text;
}

class ScratchFolderTest : public ::testing::Test {
protected:
    explicit ScratchFolderTest(const std::string& prefix) : folder(prefix) {}

    std::string Path(const std::string& name) const { return (folder.Path() / name).string(); }
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder.Path() / name, std::ios::binary) << bytes;
    }
    std::string Contents(const std::string& name) const {
        return FileContents(folder.Path() / name);
    }

    testkit::TempFolder folder;
};

}  // namespace kelvarn
