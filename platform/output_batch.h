// OutputBatch: many whole files made durable together. Each output handed to the batch
// has all its bytes written under its temporary name and stays open there; a publish then
// puts every pending file's bytes on the disk, one file after the other, and only after
// that renames them to their final names, in the order they were added. So no final name
// ever holds a file whose bytes are not on the disk, while the disk's journal is written
// once for many files rather than once for each. The batch publishes by itself once it
// holds kMaxFiles files or kMaxBytes bytes, which bounds its open descriptors and the
// bytes waiting for the disk, or once its oldest file has waited kMaxWait, which keeps
// every temporary file far younger than kStaleTemporaryAge (platform/temporary_files.h).
// Outputs may be added from several threads at once.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/output_file.h"

namespace kelvarn {

class OutputBatch {
public:
    static constexpr size_t kMaxFiles = 64;
    static constexpr size_t kMaxBytes = size_t(64) << 20;
    static constexpr std::chrono::seconds kMaxWait{5};

    // Why a publish stopped: the name of the output (as added) and the reason (strerror
    // text).
    struct Failure {
        std::string name;
        std::string reason;
    };

    OutputBatch() = default;
    OutputBatch(const OutputBatch&) = delete;
    OutputBatch& operator=(const OutputBatch&) = delete;
    // Outputs still pending are dropped: their temporary files are removed.
    ~OutputBatch();

    // Takes an output whose bytes have all been written and that was not committed; name
    // is the one a failure reports. The output's buffer goes out to its file at once: a
    // failure of that is returned with nothing added. A publish that the bounds call for
    // follows, with its failure returned.
    std::optional<Failure> Add(std::unique_ptr<OutputFile> file, std::string name);
    // Syncs every pending file, then renames each in order. On the first failure the files
    // before it (all synced) are renamed still and it and every later file are removed;
    // the failure is returned. Nothing is pending afterwards.
    std::optional<Failure> Publish();

private:
    struct Pending {
        std::unique_ptr<OutputFile> file;
        std::string name;
    };
    static std::optional<Failure> PublishAll(std::vector<Pending> files);

    std::mutex lock_;  // guards pending_, bytes_ and first_
    std::vector<Pending> pending_;
    size_t bytes_ = 0;
    std::chrono::steady_clock::time_point first_;  // when the first pending file came
};

}  // namespace kelvarn
