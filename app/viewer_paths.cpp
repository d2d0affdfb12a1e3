// The archive argument against the start folder, and the log in the program's folder or in
// the user's state folder.
#include "app/viewer_paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/process.h"

namespace kelvarn {

namespace {

// Makes the folder and the missing folders above it with mode 0700; true when it exists.
bool MakeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

LogPlace ChooseLogPlace(const Text& programDir, const Text& stateDir) {
    if (IsWritableDirectory(programDir) || stateDir.empty()) return {u"log.txt", false};
    const Text folder = stateDir + u"/kelvarn";
    MakeFolders(BytesFromText(folder));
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
