// The archive argument against the start folder, and the log in the program's folder or in
// the user's state folder.
#include "app/viewer_paths.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/data_files.h"
#include "platform/process.h"

namespace kelvarn {

namespace {

// Makes the folder and the missing folders above it, each readable only by its owner;
// true when the folder exists.
bool MakeFolders(const Text& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path whole = FileSystemPath(path);
    // From the root ("/", "C:\\") on: a drive name alone ("C:") is no folder to look at.
    fs::path made = whole.root_path();
    for (const fs::path& part : whole.relative_path()) {
        made /= part;
        if (fs::exists(made, error)) continue;
        if (!fs::create_directory(made, error)) return false;
        fs::permissions(made, fs::perms::owner_all, error);
    }
    return fs::is_directory(made, error);
}

}  // namespace

LogPlace ChooseLogPlace(const Text& programDir, const Text& stateDir) {
    std::error_code error;
    const bool installed =
        std::filesystem::is_directory(FileSystemPath(InstalledDataDirectory(programDir)), error);
    if ((IsWritableDirectory(programDir) && !installed) || stateDir.empty())
        return {u"log.txt", false};
    const Text folder = stateDir + u"/kelvarn";
    MakeFolders(folder);
    return {folder + u"/log.txt", true};
}

std::vector<Text> ResolveArchiveArgument(std::vector<Text> arguments, const Text& startDir) {
    if (arguments.size() != 2 || startDir.empty()) return arguments;
    Text& archive = arguments[1];
    if (archive.empty() || archive[0] == u'/' || archive[0] == u'\\') return arguments;
    const Text fromStart = (startDir.back() == u'/' ? startDir : startDir + u"/") + archive;
    if (IsRegularFile(fromStart)) archive = fromStart;
    return arguments;
}

}  // namespace kelvarn
