/*
 * Locates the Tiled extension among the tool's data files and installs a copy in the user's Tiled
 * extensions folder. The source and the destination are both settled before any folder is made, so
 * a missing source leaves no empty folders behind. The two lookups call Fail themselves, which is
 * why InstallExtension just returns when one gives nullopt.
 */
#include "tools/kelvarn/tiled_extension_files.h"

#include <cstdlib>

#include "platform/data_files.h"
#include "platform/process.h"
#include "tools/kelvarn/tiled_project.h"
#include "tools/kelvarn/tool_common.h"
#include "tools/kelvarn/tool_files.h"

namespace kelvarn::tool {

namespace {

#ifdef _WIN32
constexpr const char* kToolFile = "kelvarn.exe";
constexpr char kSeparator = '\\';
#else
constexpr const char* kToolFile = "kelvarn";
constexpr char kSeparator = '/';
#endif

// Tiled's extensions folder of the user: on Windows %LOCALAPPDATA%\Tiled\extensions,
// elsewhere ${XDG_CONFIG_HOME:-$HOME/.config}/tiled/extensions.
std::optional<std::string> UserExtensionsFolder() {
#ifdef _WIN32
    const char* local = std::getenv("LOCALAPPDATA");
    if (local && *local) return std::string(local) + "\\Tiled\\extensions";
    Fail("LOCALAPPDATA is not set: no Tiled extensions folder to install into");
#else
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Only a path from the root counts: an empty or relative XDG_CONFIG_HOME falls through to
    // HOME, so HOME=/home/u gives /home/u/.config/tiled/extensions.
    if (config && *config == '/') return std::string(config) + "/tiled/extensions";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.config/tiled/extensions";
    Fail("neither XDG_CONFIG_HOME nor HOME is set: no Tiled extensions folder to install into");
#endif
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ExtensionSource() {
    const std::string name = std::string("tiled-extension/") + kExtensionFile;
    const Text path = FindDataFile(TextFromBytes(name));
    if (path.empty()) {
        Fail("no " + name + " beside the tool or in its share/kelvarn folder");
        return std::nullopt;
    }
    return BytesFromText(path);
}

void InstallExtension() {
    const std::optional<std::string> source = ExtensionSource();
    if (!source) return;
    const std::optional<std::string> folder = UserExtensionsFolder();
    if (!folder) return;
    // The extension gets a subfolder of its own, such as /home/u/.config/tiled/extensions/kelvarn,
    // which must exist before the copy.
    const std::string target = *folder + kSeparator + "kelvarn";
    if (!MakeFolders(target)) return;
    const std::string file = target + kSeparator + kExtensionFile;
    if (!CopyWholeFile(*source, file)) return;
    // Reached only after the copy succeeded, so the line never announces a failed install.
    const std::string line = "installed the Kelvarn extension as " + file + "\n";
    WriteOutput("-", line.data(), line.size());
}

std::string ToolPath() {
    const std::string folder = BytesFromText(ExecutableDirectory());
    // An empty executable folder gives an empty string, not a bare file name, so callers have to
    // check for it.
    return folder.empty() ? std::string() : Joined(folder, kToolFile);
}

}  // namespace kelvarn::tool
