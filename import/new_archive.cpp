// NEW.DAT: the same-file refusal, the sweep of its left-behind temporary files and the
// write as an OutputFile.
#include "import/new_archive.h"

#include "platform/file_system.h"
#include "platform/output_file.h"
#include "platform/temporary_files.h"

namespace kelvarn {

std::optional<std::string> SameFileRefusal(const std::string& archive, const std::string& output) {
    if (!IsSameFile(archive, output)) return std::nullopt;
    return output + " is the archive " + archive + " itself; write the new archive to another file";
}

std::optional<std::string> WriteNewArchive(const std::string& archive, const std::string& output,
                                           const Bytes& bytes) {
    if (std::optional<std::string> refusal = SameFileRefusal(archive, output)) return refusal;
    // The rename would put the archive in the place of a device, a folder or a pipe.
    if (IsOtherThanRegularFile(output))
        return "cannot write " + output + ": it exists and is not a regular file";
    // The temporary files of this name that a killed import left beside it go first.
    const size_t start = FileNameStart(output);
    RemoveStaleTemporaryFiles(output.substr(0, start), output.substr(start));
    // A link of that name is replaced, never followed: the new archive takes its place.
    std::string error;
    if (!OutputFile::WriteWhole(output, bytes.data(), bytes.size(), error,
                                OutputFile::Link::Replace))
        return "cannot write " + output + ": " + error;
    return std::nullopt;
}

}  // namespace kelvarn
