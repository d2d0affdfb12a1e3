// Whole files through OutputFile, with the export's failure reports and its cancel flag.
#include "export/atomic_file.h"

#include <memory>

#include "platform/output_file.h"

namespace kelvarn {

namespace {

// For real failures only: cancelled is false, which tells them apart from a write that was called
// off.
WriteFailure CannotWrite(const std::string& path, const std::string& reason) {
    return WriteFailure{"cannot write " + path + ": " + reason, false};
}

}  // namespace

WriteFailure WriteFailureOf(const OutputBatch::Failure& failure) {
    return CannotWrite(failure.name, failure.reason);
}

std::optional<WriteFailure> WriteBytesAtomically(const std::string& path, std::string_view bytes,
                                                 const std::atomic<bool>* cancel,
                                                 OutputBatch* batch) {
    std::string error;
    std::unique_ptr<OutputFile> file = OutputFile::Open(path, error, OutputFile::Link::Replace);
    if (!file) return CannotWrite(path, error);
    if (!file->Write(bytes.data(), bytes.size())) return CannotWrite(path, file->Error());
    // Dropping the file uncommitted removes its temporary file.
    if (cancel && cancel->load()) return WriteFailure{"interrupted before writing " + path, true};
    if (batch) {
        // The batch takes ownership of the file. Adding can make a full batch publish, so the
        // failure may concern an earlier file; the report therefore uses the failure's own name
        // and not path.
        if (std::optional<OutputBatch::Failure> failure = batch->Add(std::move(file), path))
            return WriteFailureOf(*failure);
        return std::nullopt;
    }
    // Without a batch the file takes its final name here, before the function returns.
    if (!file->Commit()) return CannotWrite(path, file->Error());
    return std::nullopt;
}

}  // namespace kelvarn
