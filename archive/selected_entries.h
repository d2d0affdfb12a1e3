// The entries that a caller names beforehand, found in one walk over the archive: an
// entry source for the loaders of many levels whose memory is bounded by what was asked
// for, however many headers the archive holds.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <optional>

#include "archive/dat_entry.h"
#include "archive/dat_entry_source.h"

namespace kelvarn {

// Keeps the archive open from construction to destruction. Open gives what OpenDatEntry
// gives for every (name, type) that was wanted and found by Find (the first entry of the
// name and type, as OpenDatEntry compares them), and null for every other. Open may be
// called from several threads at once: the entry's bytes are read under a lock.
class SelectedEntries : public DatEntrySource {
public:
    // The archive is a path, or a stream that is walked from its position at construction.
    explicit SelectedEntries(const StreamSource& archive);
    ~SelectedEntries() override;
    SelectedEntries(const SelectedEntries&) = delete;
    SelectedEntries& operator=(const SelectedEntries&) = delete;

    void Want(const Text& name, int type);
    // One walk over the whole archive for the entries wanted and not found yet; it looks
    // at the cancel flag (when given) every few thousand headers and stops when it is set.
    // Raises what DatWalk raises.
    void Find(const std::atomic<bool>* cancel = nullptr);
    MemoryStreamPtr Open(const Text& name, int type) const override;

private:
    StreamPtr stream_;
    int64_t start_ = 0;
    std::map<Text, std::optional<DatEntryPlace>> wanted_;  // lookup key -> first entry
    mutable std::mutex lock_;                              // guards the stream
};

}  // namespace kelvarn
