// NEW.DAT: the same-file refusal and the write under a temporary name.
#include "import/new_archive.h"

#include "export/atomic_file.h"
#include "export/file_system.h"
#include "import/same_file.h"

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
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::optional<WriteFailure> failure = WriteFileAtomically(
        output, [data](const std::string& temporary) { return WriteNewFile(temporary, data); },
        nullptr);
    if (failure) return failure->message;
    return std::nullopt;
}

}  // namespace kelvarn
