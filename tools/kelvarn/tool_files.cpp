/*
 * Joins paths, makes folders and reads or copies files for the commands. Failures are reported
 * here or in the helpers called, so callers just pass the result on. File contents are held whole
 * in memory.
 */
#include "tools/kelvarn/tool_files.h"

#include <cstring>

#include "import/raw_archive.h"
#include "platform/file_system.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

std::string Joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    return folder + (last == '/' || last == '\\' ? "" : "/") + name;
}

bool MakeFolders(const std::string& path) {
    // Makes the parents first: "a/b" tries "a", then "a/b" when i reaches the end. Starting at 1
    // skips the root of "/a", and a bare drive such as "C:" is skipped below.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/' && path[i] != '\\') continue;
        const std::string prefix = path.substr(0, i);
        if (prefix.empty() || prefix.back() == ':') continue;
        if (const int error = MakeFolder(prefix)) {
            Fail("cannot make the folder " + prefix + ": " + std::strerror(error));
            return false;
        }
    }
    return true;
}

std::optional<std::string> ReadText(const std::string& path) {
    // Opening is tried first so that a file that does not open and one that fails while being read
    // get different messages.
    if (!CanOpenInput(path)) return std::nullopt;
    const std::optional<Bytes> bytes = ReadWholeFile(path);
    if (!bytes) {
        Fail("cannot read " + path);
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

bool CopyWholeFile(const std::string& from, const std::string& to) {
    const std::optional<std::string> bytes = ReadText(from);
    return bytes && WriteOutput(to, bytes->data(), bytes->size());
}

}  // namespace kelvarn::tool
