// NEW.DAT: the same-file refusal and the atomic write.
#include "import/new_archive.h"

#include <string_view>

#include "export/atomic_file.h"
#include "import/same_file.h"

namespace kelvarn {

std::optional<std::string> SameFileRefusal(const std::string& archive, const std::string& output) {
    if (!IsSameFile(archive, output)) return std::nullopt;
    return output + " is the archive " + archive + " itself; write the new archive to another file";
}

std::optional<std::string> WriteNewArchive(const std::string& archive, const std::string& output,
                                           const Bytes& bytes) {
    if (std::optional<std::string> refusal = SameFileRefusal(archive, output)) return refusal;
    std::optional<WriteFailure> failure = WriteBytesAtomically(
        output, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        nullptr);
    if (failure) return failure->message;
    return std::nullopt;
}

}  // namespace kelvarn
