// Whole files through OutputFile, with the export's failure reports and its cancel flag.
#include "export/atomic_file.h"

#include <memory>

#include "platform/output_file.h"

namespace kelvarn {

std::optional<WriteFailure> WriteBytesAtomically(const std::string& path, std::string_view bytes,
                                                 const std::atomic<bool>* cancel) {
    std::string error;
    std::unique_ptr<OutputFile> file = OutputFile::Open(path, error, OutputFile::Link::Replace);
    if (!file) return WriteFailure{"cannot write " + path + ": " + error, false};
    if (!file->Write(bytes.data(), bytes.size()))
        return WriteFailure{"cannot write " + path + ": " + file->Error(), false};
    // Dropping the file uncommitted removes its temporary file.
    if (cancel && cancel->load()) return WriteFailure{"interrupted before writing " + path, true};
    if (!file->Commit()) return WriteFailure{"cannot write " + path + ": " + file->Error(), false};
    return std::nullopt;
}

}  // namespace kelvarn
