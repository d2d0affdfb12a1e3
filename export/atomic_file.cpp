// Temporary files in the target folder, checked writes, and the rename into place.
#include "export/atomic_file.h"

#include <cerrno>
#include <cstring>

#include "export/file_system.h"

namespace kelvarn {

namespace {

// A temporary name beside path, distinct among processes; within one process a path is
// written by one thread at a time.
std::string TemporaryPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + "." + std::to_string(CurrentProcessId()) + ".tmp";
}

}  // namespace

std::string CannotWrite(const std::string& path, int error) {
    return "cannot write " + path + ": " + std::strerror(error);
}

std::optional<WriteFailure> WriteFileAtomically(const std::string& path,
                                                const TemporaryWriter& write,
                                                const std::atomic<bool>* cancel) {
    const std::string temporary = TemporaryPath(path);
    int error = write(temporary);
    if (error == 0 && cancel && cancel->load()) {
        RemoveFile(temporary);
        return WriteFailure{"interrupted before writing " + path, true};
    }
    if (error == 0) error = RenameOver(temporary, path);
    if (error == 0) return std::nullopt;
    RemoveFile(temporary);
    return WriteFailure{CannotWrite(path, error), false};
}

std::optional<WriteFailure> WriteBytesAtomically(const std::string& path, std::string_view bytes,
                                                 const std::atomic<bool>* cancel) {
    return WriteFileAtomically(
        path, [bytes](const std::string& temporary) { return WriteNewFile(temporary, bytes); },
        cancel);
}

}  // namespace kelvarn
