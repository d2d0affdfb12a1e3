// Reading a map or picture to import: its kind checked before it is opened, its length
// before it is read, and no more read than the bound.
#include "import/import_input.h"

#include <memory>

#include "archive/file_handle.h"
#include "archive/whole_file.h"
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
    // One byte past the bound tells a file that grew beyond it.
    std::optional<Bytes> bytes = ReadToEnd(*file, kImportInputMost + 1);
    if (!bytes) {
        input.error = "cannot read " + path;
        return input;
    }
    if (bytes->size() > kImportInputMost) {
        input.error = TooLarge(path, "more than " + std::to_string(kImportInputMost));
        return input;
    }
    input.bytes = std::move(*bytes);
    return input;
}

}  // namespace kelvarn
