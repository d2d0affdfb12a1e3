// Fuzzes the kelvarn tool's `extract ARCHIVE NAME TYPE -o FILE` as a user runs it: the
// arguments' parsing (CLI11, the name and number rules), the entry lookup and the output
// path through OutputFile. Input: the name, the type and the output name, each ended by
// a zero byte, then the archive. The output goes into a folder of the fuzzer's own; ".."
// parts of the fuzzed output name become "__" so that nothing lands outside it. After
// every run the folder holds exactly the entry's bytes under the output name when the
// command succeeded, and nothing at all (no temporary file either) when it failed.
#include <CLI/CLI.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "archive/dat_entry.h"
#include "archive/level_reference.h"
#include "tools/kelvarn/commands.h"
#include "tools/kelvarn/tool_common.h"
#include "tools/testkit/temp_folder.h"

namespace {

using namespace kelvarn;
namespace fs = std::filesystem;

// The fuzzer's own folder, made on first use and removed when the process ends: the
// archive, and out/ for the outputs.
const fs::path& Folder() {
    static const testkit::TempFolder folder("kelvarn-scratch");
    return folder.Path();
}

void Check(bool condition) {
    if (!condition) std::abort();
}

// The next field up to a zero byte; false when there is none.
bool NextField(const uint8_t*& data, size_t& size, std::string& field) {
    const auto* end = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    if (!end) return false;
    field.assign(reinterpret_cast<const char*>(data), size_t(end - data));
    size -= size_t(end - data) + 1;
    data = end + 1;
    return true;
}

// The output name inside out/, its ".." parts made harmless.
std::string InsideOut(const std::string& name) {
    std::string safe = "/" + name + "/";
    for (size_t at; (at = safe.find("/../")) != std::string::npos;) safe.replace(at, 4, "/__/");
    return (Folder() / "out").string() + safe.substr(0, safe.size() - 1);
}

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string name, type, output;
    if (size > 128 * 1024 || !NextField(data, size, name) || !NextField(data, size, type) ||
        !NextField(data, size, output))
        return 0;
    const std::string archive = (Folder() / "game.DAT").string(), out = InsideOut(output);
    {
        std::ofstream file(archive, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        Check(bool(file));
    }
    std::error_code ec;
    fs::remove_all(Folder() / "out", ec);
    fs::create_directory(Folder() / "out");

    CLI::App app;
    tool::AddArchiveCommands(app);
    tool::ExitStatus() = 0;
    bool streamError = false;
    try {
        app.parse(std::vector<std::string>{out, "-o", type, name, archive, "extract"});
    } catch (const CLI::ParseError&) {
        tool::ExitStatus() = 1;
    } catch (const TStreamException&) {
        streamError = true;
    }
    const auto left = std::distance(fs::directory_iterator(Folder() / "out"), {});
    if (tool::ExitStatus() != 0 || streamError) {
        Check(left == 0);
        return 0;
    }
    // Success: the one file holds the entry, byte for byte.
    Check(left == 1 && fs::is_regular_file(out));
    const std::optional<int> typeNumber = tool::IntArgument(type, "TYPE");
    Check(typeNumber.has_value());
    MemoryStreamPtr entry =
        OpenDatEntry(TextFromBytes(archive), EntryNameArgument(name), *typeNumber);
    // A plain entry of stored size 0 has no stream; its file is empty.
    Check(FileBytes(out) ==
          (entry ? std::string(reinterpret_cast<const char*>(entry->Data()), size_t(entry->Size()))
                 : std::string()));
    return 0;
}
