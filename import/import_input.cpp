// Reading a map or picture to import: its kind checked before it is opened, its length
// before it is read, and no more read than the bound.
#include "import/import_input.h"

#include <algorithm>
#include <memory>

#include "archive/file_handle.h"
#include "platform/file_system.h"

namespace kelvarn {

namespace {

// size: the file's length in bytes, or "more than N" for one that grew beyond the bound.
std::string TooLarge(const std::string& path, const std::string& size) {
    return path + " is " + size + " bytes; a map or picture to import is at most " +
           std::to_string(kImportInputMost);
}

}  // namespace

ImportInput ReadImportInput(const std::string& path) {
    ImportInput input;
    // A folder is a file that cannot be opened, as for every other input.
    if (FolderState(path) != 0 && IsOtherThanRegularFile(path)) {
        input.error = path + " is not a regular file";
        return input;
    }
    std::unique_ptr<FileHandle> file = FileHandle::Open(path, false);
    if (!file) {
        input.error = "cannot open " + path;
        return input;
    }
    const int64_t length = file->Length();
    if (length > 0 && static_cast<uint64_t>(length) > kImportInputMost) {
        input.error = TooLarge(path, std::to_string(length));
        return input;
    }
    constexpr size_t kChunk = size_t{1} << 20;
    Bytes& bytes = input.bytes;
    for (;;) {
        const size_t at = bytes.size();
        if (at > kImportInputMost) {
            input.error = TooLarge(path, "more than " + std::to_string(kImportInputMost));
            bytes.clear();
            return input;
        }
        // One byte past the bound tells a file that grew beyond it.
        const size_t count = std::min<size_t>(kChunk, kImportInputMost + 1 - at);
        bytes.resize(at + count);
        const int n =
            file->ReadAt(bytes.data() + at, static_cast<int>(count), static_cast<int64_t>(at));
        if (n < 0) {
            input.error = "cannot read " + path;
            bytes.clear();
            return input;
        }
        bytes.resize(at + static_cast<size_t>(n));
        if (n == 0) return input;
    }
}

}  // namespace kelvarn
