// Whole files through OutputFile, with the export's failure reports and its cancel flag;
// files that their writer makes under a temporary name, renamed into place.
#include "export/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "export/file_system.h"
#include "platform/output_file.h"

namespace kelvarn {

namespace {

// A temporary name beside path, distinct among processes; within one process a path is
// written by one thread at a time.
std::string TemporaryPath(const std::string& path) {
    const size_t start = FileNameStart(path);
    return path.substr(0, start) + "." + path.substr(start) + "." +
           std::to_string(CurrentProcessId()) + ".tmp";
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
    // A file that was there before under the temporary name is not this write's.
    if (error != EEXIST) RemoveFile(temporary);
    return WriteFailure{CannotWrite(path, error), false};
}

std::optional<WriteFailure> WriteBytesAtomically(const std::string& path, std::string_view bytes,
                                                 const std::atomic<bool>* cancel) {
    std::string error;
    std::unique_ptr<OutputFile> file = OutputFile::Open(path, error);
    if (!file) return WriteFailure{"cannot write " + path + ": " + error, false};
    if (!file->Write(bytes.data(), bytes.size()))
        return WriteFailure{"cannot write " + path + ": " + file->Error(), false};
    // Dropping the file uncommitted removes its temporary file.
    if (cancel && cancel->load()) return WriteFailure{"interrupted before writing " + path, true};
    if (!file->Commit()) return WriteFailure{"cannot write " + path + ": " + file->Error(), false};
    return std::nullopt;
}

}  // namespace kelvarn
