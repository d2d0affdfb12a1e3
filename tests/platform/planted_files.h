// What the POSIX tests of the writers plant under an output's name, and the folder outside
// that it leads to: a file, a FIFO whose reader is held open without blocking (so that a
// write into it goes through at once and is seen, instead of waiting for a reader) and a
// folder, each checked unchanged at the end.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace kelvarn {

// Whether a FIFO can be made in the folder (not on the Node file system of the web
// build's tests, where mkfifo makes no FIFO).
inline bool FifosCanBeMade(const std::filesystem::path& folder) {
    const std::filesystem::path probe = folder / "fifo-probe";
    const bool made = ::mkfifo(probe.c_str(), 0600) == 0 &&
                      std::filesystem::is_fifo(std::filesystem::symlink_status(probe));
    std::error_code error;
    std::filesystem::remove(probe, error);
    return made;
}

enum class Planted { LinkToFile, DanglingLink, Fifo, LinkToFifo, LinkToDevice, LinkToFolder };

// What the planted thing is, in words, in the order of Planted.
inline const char* Describe(Planted planted) {
    constexpr const char* kWhat[] = {
        "a link to a file outside",
        "a link to a name outside that names nothing",
        "a FIFO",
        "a link to a FIFO outside",
        "a link to /dev/null",
        "a link to a folder outside",
    };
    return kWhat[static_cast<int>(planted)];
}

class OutsideFolder {
public:
    // Makes the folder (with the folders above it) and what it holds.
    explicit OutsideFolder(const std::filesystem::path& path) : path_(path) {
        std::filesystem::create_directories(path_ / "folder");
        std::ofstream(File(), std::ios::binary) << "old";
        EXPECT_EQ(::mkfifo(Fifo().c_str(), 0600), 0) << Fifo();
        reader_ = ::open(Fifo().c_str(), O_RDONLY | O_NONBLOCK);
        EXPECT_GE(reader_, 0) << Fifo();
    }
    ~OutsideFolder() { ::close(reader_); }
    OutsideFolder(const OutsideFolder&) = delete;
    OutsideFolder& operator=(const OutsideFolder&) = delete;

    std::filesystem::path File() const { return path_ / "file"; }
    std::filesystem::path Fifo() const { return path_ / "fifo"; }

    // Puts the planted thing under the path (a FIFO made there, or a link to what the
    // folder holds, to a name in it that names nothing, or to /dev/null).
    void Plant(Planted planted, const std::filesystem::path& path) const {
        namespace fs = std::filesystem;
        switch (planted) {
            case Planted::LinkToFile:
                fs::create_symlink(File(), path);
                break;
            case Planted::DanglingLink:
                fs::create_symlink(path_ / "none", path);
                break;
            case Planted::Fifo:
                EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
                break;
            case Planted::LinkToFifo:
                fs::create_symlink(Fifo(), path);
                break;
            case Planted::LinkToDevice:
                fs::create_symlink("/dev/null", path);
                break;
            case Planted::LinkToFolder:
                fs::create_symlink(path_ / "folder", path);
                break;
        }
    }

    // The folder holds what it was made with, and nothing was written into the FIFO.
    void ExpectUnchanged() const {
        namespace fs = std::filesystem;
        std::ifstream in(File(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(Fifo())));
        char bytes[64];
        EXPECT_LE(::read(reader_, bytes, sizeof bytes), 0) << "bytes written into the FIFO";
        EXPECT_TRUE(fs::is_empty(path_ / "folder"));
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_))
            names.insert(entry.path().filename().string());
        EXPECT_EQ(names, (std::set<std::string>{"file", "fifo", "folder"}));
    }

private:
    std::filesystem::path path_;
    int reader_ = -1;
};

}  // namespace kelvarn
