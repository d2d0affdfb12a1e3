// Data folders relative to the executable; KELVARN_DATA_FROM_BIN is the installed data
// folder as seen from the installed bin folder (e.g. "../share/kelvarn"), set by the build.
#include "platform/data_files.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/process.h"

#ifndef KELVARN_DATA_FROM_BIN
#define KELVARN_DATA_FROM_BIN "../share/kelvarn"
#endif

namespace kelvarn {

std::vector<Text> DataDirectories() {
    const Text bin = ExecutableDirectory();
    if (bin.empty()) return {};
    const std::filesystem::path installed =
        (std::filesystem::path(BytesFromText(bin)) / KELVARN_DATA_FROM_BIN).lexically_normal();
    std::string data = installed.string();
    if (data.size() > 1 && data.back() == '/') data.pop_back();
    return {bin, TextFromBytes(data)};
}

Text UserStateDirectory() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return TextFromBytes(state);
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return TextFromBytes(std::string(home) + "/.local/state");
    return Text();
}

Text FindDataFile(const Text& name) {
    for (const Text& dir : DataDirectories()) {
        const Text path = dir + u"/" + name;
        if (IsRegularFile(path)) return path;
    }
    return Text();
}

}  // namespace kelvarn
