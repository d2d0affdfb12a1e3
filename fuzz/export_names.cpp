// Fuzzes the file names the export makes of entry names: the input is a list of names,
// each ended by a zero byte, claimed in one folder. Every stem must be a single safe
// path part (no separator, no leading '.', not ".." nor empty, ASCII letters, digits,
// '-', '_' and '.', at most kMaxSafeStemLength characters plus its "-N" suffix), and no
// two stems of the folder may be equal with the letters a-z folded to capitals. The
// first stems are then written as files of an export folder (levels/STEM.tmx) in a
// scratch folder of the fuzzer's own: each must land there holding what was written, and
// nothing may appear anywhere else. Each name as a terminal is shown it (EscapeControls)
// holds no control character, and a name without one is shown as it is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "archive/safe_names.h"
#include "export/export_folder.h"
#include "platform/terminal.h"
#include "tools/testkit/temp_folder.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

namespace fs = std::filesystem;

// Made on first use, removed when the process ends.
const fs::path& Scratch() {
    static const kelvarn::testkit::TempFolder folder("kelvarn-scratch");
    return folder.Path();
}

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the stems into a new export folder under the scratch folder and checks that
// exactly those files, with those bytes, are there.
void WriteAsFiles(const std::vector<std::string>& stems) {
    const fs::path root = Scratch() / "out";
    std::error_code ignored;
    fs::remove_all(root, ignored);
    const kelvarn::ExportFolder folder(root.string(), nullptr);
    Check(!folder.Create({"levels"}));
    for (const std::string& stem : stems) Check(!folder.Write("levels/" + stem + ".tmx", stem));
    // The files take their names when the folder's batch is published.
    Check(!folder.Publish());
    Check(std::distance(fs::directory_iterator(Scratch()), fs::directory_iterator()) == 1);
    Check(std::distance(fs::directory_iterator(root), fs::directory_iterator()) == 1);
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(root / "levels")) {
        ++files;
        const std::string name = entry.path().filename().string();
        Check(entry.is_regular_file() && name.size() > 4);
        Check(FileBytes(entry.path()) == name.substr(0, name.size() - 4));
    }
    Check(files == stems.size());
}

// Whether the text holds a control character: a byte 0x00-0x1F or 0x7F, or a code point
// U+0080-U+009F (C2 80 to C2 9F).
bool HasControls(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) return true;
        if (byte == 0xC2 && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80)
            return true;
    }
    return false;
}

std::string Folded(std::string stem) {
    for (char& c : stem)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return stem;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelvarn;
    SafeNameSet folder;
    folder.Reserve("index");
    std::set<std::string> seen{"INDEX"};
    std::string name;
    std::vector<std::string> written;  // the first stems, written as files
    for (size_t i = 0; i <= size && seen.size() < 4096; ++i) {
        if (i < size && data[i] != 0) {
            name.push_back(static_cast<char>(data[i]));
            continue;
        }
        const std::string shown = EscapeControls(name);
        Check(!HasControls(shown));
        if (!HasControls(name)) Check(shown == name);
        const std::string stem = folder.Claim(TextFromBytes(name));
        name.clear();
        Check(!stem.empty() && stem.size() <= kMaxSafeStemLength + 8);
        Check(stem[0] != '.' && stem != "..");
        for (char c : stem) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                               (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
            Check(plain);
        }
        Check(seen.insert(Folded(stem)).second);
        Check(SafeFileStem(TextFromBytes(stem)).size() <= kMaxSafeStemLength);
        if (written.size() < 8) written.push_back(stem);
    }
    WriteAsFiles(written);
    return 0;
}
