// Folders made with their parents and swept of left-behind temporary files, and checked,
// atomic writes of bytes and pictures.
#include "export/export_folder.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/temporary_files.h"

namespace kelvarn {

namespace {

// mkdir for path and every folder above it; 0 or the errno value of the failure.
int MakeFolders(const std::string& path) {
    const int state = FolderState(path);
    // Only a missing folder goes on to be made; any other state, success included, is the answer.
    if (state != ENOENT) return state;
    const size_t start = FileNameStart(path);
    // Parents come first. For "a/b/c" the name starts at 4, so "a/b" is handled before "c" is
    // made. A start of 0 (no parent given) or 1 (directly under "/") ends the recursion.
    if (start > 1) {
        if (int error = MakeFolders(path.substr(0, start - 1))) return error;
    }
    return MakeFolder(path);
}

}  // namespace

// Trailing slashes go because PathOf adds its own: "out//" becomes "out". The size test keeps "/"
// from becoming empty.
ExportFolder::ExportFolder(std::string root, const std::atomic<bool>* cancel)
    : root_(std::move(root)), cancel_(cancel), batch_(std::make_unique<OutputBatch>()) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

// Stops at the first failure and leaves the folders already made. Each folder is swept only once
// it is known to exist.
std::optional<WriteFailure> ExportFolder::Create(
    std::initializer_list<const char*> subFolders) const {
    if (int error = MakeFolders(root_))
        return WriteFailure{"cannot create " + root_ + ": " + std::strerror(error), false};
    RemoveStaleTemporaryFiles(root_);
    for (const char* sub : subFolders) {
        const std::string path = PathOf(sub);
        // A sub-folder that is a symbolic link could lead outside the output folder.
        if (IsSymbolicLink(path))
            return WriteFailure{"cannot create " + path + ": it is a symbolic link", false};
        if (int error = MakeFolders(path))
            return WriteFailure{"cannot create " + path + ": " + std::strerror(error), false};
        RemoveStaleTemporaryFiles(path);
    }
    return std::nullopt;
}

// ExportLevel calls this from several threads, all sharing the one batch. Success means the bytes
// are complete, not yet that the file has its final name.
std::optional<WriteFailure> ExportFolder::Write(const std::string& relative,
                                                std::string_view bytes) const {
    return WriteBytesAtomically(PathOf(relative), bytes, cancel_, batch_.get());
}

std::optional<WriteFailure> ExportFolder::WritePicture(const std::string& relative,
                                                       const PixelImage& image,
                                                       PngFormat format) const {
    const std::vector<uint8_t> png = EncodePng(image, format);
    return WritePng(relative, png.data(), png.size());
}

std::optional<WriteFailure> ExportFolder::WriteLevelPicture(const std::string& relative,
                                                            const LoadedLevel& level) const {
    // The buffer stays alive through WritePng, which only borrows its bytes.
    const PngBuffer png = DrawLevelPng(level, nullptr, false);
    return WritePng(relative, png.data(), png.size());
}

std::optional<WriteFailure> ExportFolder::WritePng(const std::string& relative, const uint8_t* png,
                                                   size_t size) const {
    // Both picture writers signal a failed encoding by an empty buffer. Testing it here keeps an
    // empty file from replacing a picture already at that path.
    if (size == 0) return WriteFailure{"cannot encode " + PathOf(relative) + " as PNG", false};
    return WriteBytesAtomically(PathOf(relative),
                                std::string_view(reinterpret_cast<const char*>(png), size), cancel_,
                                batch_.get());
}

std::optional<WriteFailure> ExportFolder::Publish() const {
    if (std::optional<OutputBatch::Failure> failure = batch_->Publish())
        return WriteFailureOf(*failure);
    return std::nullopt;
}

}  // namespace kelvarn
