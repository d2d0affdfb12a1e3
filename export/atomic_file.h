// The export's whole files: written as an OutputFile (platform/output_file.h), so that no
// half-written file ever carries its final name, with the export's failure reports and
// its cancel flag.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "platform/output_batch.h"

namespace kelvarn {

// What a failed write reports: "cannot write PATH: REASON" (REASON from strerror), or
// the fact that the write was called off.
struct WriteFailure {
    std::string message;
    bool cancelled = false;
};

// The report of a batch's failure, whose name is the file's path: "cannot write PATH:
// REASON".
WriteFailure WriteFailureOf(const OutputBatch::Failure& failure);

// Writes the bytes as an OutputFile: under a temporary name in path's folder, synced and
// renamed to path when complete; whatever has path's name (a file, a link, a device, a
// pipe) is replaced, never opened. With a batch (may be null), the complete file is
// added to it, to be synced and renamed when the batch publishes. Every write, the sync,
// the close and the rename are checked. When one fails, or cancel (may be null) is set
// before the file is complete, the temporary file is removed and path is left as it was.
std::optional<WriteFailure> WriteBytesAtomically(const std::string& path, std::string_view bytes,
                                                 const std::atomic<bool>* cancel,
                                                 OutputBatch* batch = nullptr);

}  // namespace kelvarn
