// OutputBatch: outputs gathered under their temporary names, synced together, then
// renamed in order.
#include "platform/output_batch.h"

#include <cstdint>
#include <utility>

namespace kelvarn {

OutputBatch::~OutputBatch() = default;

std::optional<OutputBatch::Failure> OutputBatch::Add(std::unique_ptr<OutputFile> file,
                                                     std::string name) {
    if (!file->WriteBuffer()) return Failure{std::move(name), file->Error()};
    file->StartWriteBack();
    std::vector<uint8_t>().swap(file->buffer_);  // a pending file holds no buffer
    std::vector<Pending> full;
    {
        std::lock_guard<std::mutex> hold(lock_);
        const auto now = std::chrono::steady_clock::now();
        if (pending_.empty()) first_ = now;
        bytes_ += file->written_;
        pending_.push_back({std::move(file), std::move(name)});
        if (pending_.size() < kMaxFiles && bytes_ < kMaxBytes && now - first_ < kMaxWait)
            return std::nullopt;
        full.swap(pending_);
        bytes_ = 0;
    }
    return PublishAll(std::move(full));
}

std::optional<OutputBatch::Failure> OutputBatch::Publish() {
    std::vector<Pending> files;
    {
        std::lock_guard<std::mutex> hold(lock_);
        files.swap(pending_);
        bytes_ = 0;
    }
    return PublishAll(std::move(files));
}

std::optional<OutputBatch::Failure> OutputBatch::PublishAll(std::vector<Pending> files) {
    std::optional<Failure> failure;
    size_t ready = 0;  // the files before this one are on the disk
    while (ready < files.size() && files[ready].file->Sync()) ++ready;
    if (ready < files.size()) failure = Failure{files[ready].name, files[ready].file->Error()};
    for (size_t i = 0; i < ready; ++i)
        if (!files[i].file->Publish()) {
            failure = Failure{files[i].name, files[i].file->Error()};
            break;
        }
    // Dropping the files left (uncommitted) removes their temporary files.
    return failure;
}

}  // namespace kelvarn
