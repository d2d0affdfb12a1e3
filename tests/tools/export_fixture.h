// Running `kelvarn export` from a test: a private copy of the tool (with or without the
// flag digits beside it), the export's index.json read back, and the files under a folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/png_io.h"
#include "tests/tools/run_tool.h"

namespace kelvarn::tooltest {

// Colour of digit cell d in the tests' hexdigits.png; its right half is transparent and
// its bottom row half transparent (alpha 100, below the drawing layer's alpha test).
inline uint32_t DigitRgb(int d) {
    return 0xFF000000u | uint32_t(0x10 + d * 9) << 16 | 0x4020u;
}

// A copy of the built tool in DIR/bin, optionally with the test's own hexdigits.png.
class ToolCopy {
public:
    ToolCopy(const ScratchDir& scratch, bool withDigits) : dir_(scratch.File("bin")) {
        std::filesystem::create_directory(dir_);
        std::filesystem::copy_file(KELVARN_TOOL, Path());
        std::filesystem::permissions(Path(), std::filesystem::perms::owner_all);
        if (withDigits) WriteDigits();
    }
    std::string Path() const { return dir_ + "/kelvarn"; }
    ToolRun Run(const std::vector<std::string>& args) const { return RunProgram(Path(), args); }

private:
    void WriteDigits() const {
        auto digits = CreatePixelImage(64, 16);
        for (int d = 0; d < 16; ++d)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    digits->WritePixel((d % 8) * 8 + x, (d / 8) * 8 + y,
                                       x >= 4   ? 0x00FFFFFFu
                                       : y == 7 ? (DigitRgb(d) & 0xFFFFFF) | 0x64000000u
                                                : DigitRgb(d));
        ASSERT_TRUE(WritePng(*digits, TextFromBytes(dir_ + "/hexdigits.png")));
    }
    std::string dir_;
};

inline nlohmann::json ReadIndex(const std::string& dir) {
    const std::string text = ReadFileBytes(dir + "/index.json");
    return nlohmann::json::parse(text, nullptr, false);
}

// Every regular file under dir by its path relative to dir, with its bytes.
inline std::map<std::string, std::string> FilesUnder(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), dir).string()] =
                ReadFileBytes(entry.path().string());
    return files;
}

// No temporary file left under dir, and every PNG, map and tile set there complete.
inline void ExpectOnlyCompleteFiles(const std::string& dir) {
    for (const auto& [name, bytes] : FilesUnder(dir)) {
        EXPECT_NE(std::filesystem::path(name).filename().string()[0], '.') << "temporary " << name;
        if (name.ends_with(".png")) {
            EXPECT_TRUE(ReadPngMemory(bytes.data(), bytes.size())) << name;
        } else if (name.ends_with(".tmx")) {
            EXPECT_TRUE(bytes.ends_with("</map>\n")) << name;
        } else if (name.ends_with(".tsx")) {
            EXPECT_TRUE(bytes.ends_with("</tileset>\n")) << name;
        }
    }
}

}  // namespace kelvarn::tooltest
