// The diff's reading of an archive file: header walks and a window of its bytes.
#include "import/archive_file_input.h"

#include <algorithm>
#include <cstring>

#include "archive/dat_directory.h"

namespace kelvarn {

namespace {

class FileInput : public DiffInput {
public:
    FileInput(const Text& path, StreamPtr read)
        : path_(path), read_(std::move(read)), size_(read_->Size()) {}
    ~FileInput() override { read_->Close(); }

    // The entries as SplitArchive cuts them: the walk ends at a header cut short by the
    // end of the file or at an entry whose stored bytes reach past it.
    void Walk(const Visit& visit) override {
        StreamPtr stream = OpenInputStream(path_);
        if (!stream) throw TStreamReadException();
        struct CloseAtEnd {
            StreamPtr& stream;
            ~CloseAtEnd() { stream->Close(); }
        } closer{stream};
        DatWalk walk(stream);
        int64_t tail = size_;
        try {
            while (const DatHeader* header = walk.Next()) {
                if (walk.HeaderPos() + int64_t{kDatHeaderSize} > size_ ||
                    walk.DataPos() + int64_t{header->storedSize} > size_) {
                    tail = walk.HeaderPos();
                    break;
                }
                name_.assign(header->name, header->name + header->nameLength);
                visit(static_cast<uint32_t>(walk.HeaderPos()), header->type, name_);
            }
        } catch (const TDatDamageException& e) {
            tail = e.Offset();
        }
        tail_ = tail;
    }

    std::span<const uint8_t> EntryBytes(uint32_t place) override {
        const uint8_t* header = Bytes(place, kDatHeaderSize);
        const size_t length = kDatHeaderSize + size_t(header[2] | header[3] << 8);
        return {Bytes(place, length), length};
    }

    RawEntry At(uint32_t place) override {
        const std::span<const uint8_t> bytes = EntryBytes(place);
        return SplitArchive(kelvarn::Bytes(bytes.begin(), bytes.end())).entries.front();
    }

    kelvarn::Bytes Tail() override {
        if (tail_ < 0) Walk([](uint32_t, uint16_t, const Text&) {});
        const auto count = static_cast<size_t>(size_ - tail_);
        const uint8_t* bytes = Bytes(tail_, count);
        return kelvarn::Bytes(bytes, bytes + count);
    }

private:
    // count bytes of the file from offset on, through a window of 1 MiB read at once (an
    // entry is at most 37 + 65535 bytes); valid until the next call.
    const uint8_t* Bytes(int64_t offset, size_t count) {
        if (offset < windowStart_ ||
            offset + int64_t(count) > windowStart_ + int64_t(window_.size())) {
            constexpr size_t kWindow = 1 << 20;
            window_.resize(std::max(kWindow, count));
            read_->Seek(static_cast<int>(offset));
            const int got = read_->Read(window_.data(), static_cast<int>(window_.size()));
            if (got < static_cast<int>(count)) throw TStreamReadException();
            window_.resize(static_cast<size_t>(got));
            windowStart_ = offset;
        }
        return window_.data() + (offset - windowStart_);
    }

    Text path_;
    StreamPtr read_;
    int64_t size_;
    int64_t tail_ = -1;
    Text name_;
    std::vector<uint8_t> window_;
    int64_t windowStart_ = 0;
};

}  // namespace

std::unique_ptr<DiffInput> ArchiveFileInput(const std::string& path) {
    StreamPtr read = OpenInputStream(TextFromBytes(path));
    if (!read) return nullptr;
    return std::make_unique<FileInput>(TextFromBytes(path), std::move(read));
}

}  // namespace kelvarn
