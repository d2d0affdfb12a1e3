// Data folders relative to the executable; KELVARN_DATA_FROM_BIN is the installed data
// folder as seen from the installed bin folder (e.g. "../share/kelvarn"), set by the build.
#include "platform/data_files.h"

#include <filesystem>
#include <string>

#include "platform/process.h"

#ifndef KELVARN_DATA_FROM_BIN
#define KELVARN_DATA_FROM_BIN "../share/kelvarn"
#endif

namespace kelvarn {

Text InstalledDataDirectory(const Text& bin) {
    const std::filesystem::path installed =
        (FileSystemPath(bin) / KELVARN_DATA_FROM_BIN).lexically_normal();
    Text data = TextFromFileSystemPath(installed);
    if (data.size() > 1 && (data.back() == u'/' || data.back() == u'\\')) data.pop_back();
    return data;
}

std::vector<Text> DataDirectories() {
    const Text bin = ExecutableDirectory();
    if (bin.empty()) return {};
    return {bin, InstalledDataDirectory(bin)};
}

Text FindDataFile(const Text& name) {
    for (const Text& dir : DataDirectories()) {
        const Text path = dir + u"/" + name;
        if (IsRegularFile(path)) return path;
    }
    return Text();
}

}  // namespace kelvarn
