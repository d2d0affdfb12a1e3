// Cutting an archive into its raw entries, and the content of one entry.
#include "import/raw_archive.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "archive/dat_entry.h"
#include "archive/dat_writer.h"
#include "archive/file_handle.h"
#include "archive/whole_file.h"

namespace kelvarn {

namespace {

// The bytes are written into a new stream and the position is set back to 0, because writing
// leaves it past the last byte and a reader would otherwise start at the end.
MemoryStreamPtr StreamOver(const Bytes& bytes) {
    MemoryStreamPtr stream = CreateMemoryStream(static_cast<int>(bytes.size()));
    if (!bytes.empty()) stream->Write(bytes.data(), static_cast<int>(bytes.size()));
    stream->Seek(0);
    return stream;
}

}  // namespace

// Walks from header to header, since an entry's length is known only from its own header. With the
// 37-byte header, an entry at 0 that stores 100 bytes ends at 137, where the next header is read.
RawArchive SplitArchive(const Bytes& archive) {
    RawArchive result;
    MemoryStreamPtr stream = StreamOver(archive);
    size_t at = 0;
    while (at + kDatHeaderSize <= archive.size()) {
        stream->Seek(static_cast<int>(at));
        DatFileEntryPtr header = ReadDatEntryHeader(stream);
        const size_t end = at + kDatHeaderSize + header->FFileSize;
        // Leaving before at moves on keeps this entry's header in the tail together with its data.
        if (end > archive.size()) break;
        result.entries.push_back(
            RawEntry{*header, Bytes(archive.begin() + static_cast<std::ptrdiff_t>(at),
                                    archive.begin() + static_cast<std::ptrdiff_t>(end))});
        at = end;
    }
    // When the last entry ends exactly at the archive's end, at equals the size and the tail is
    // empty.
    result.tail.assign(archive.begin() + static_cast<std::ptrdiff_t>(at), archive.end());
    return result;
}

std::optional<Bytes> ReadWholeFile(const std::string& path) {
    // Through the system's file handle, which takes every path (the wide API on Windows).
    std::unique_ptr<FileHandle> file = FileHandle::Open(path, false);
    if (!file) return std::nullopt;
    return ReadToEnd(*file, SIZE_MAX);
}

Bytes EntryContent(const RawEntry& entry) {
    MemoryStreamPtr stream = StreamOver(entry.bytes);
    // The data offset is the header size because entry.bytes begins with the entry's own header.
    MemoryStreamPtr content = ExtractDatEntry(stream, kDatHeaderSize, entry.header);
    // A null result and an entry without content both come back as empty Bytes.
    if (!content) return {};
    return Bytes(content->Data(), content->Data() + content->Size());
}

// Both names pass through DatEntryKey, so they compare in the same form; among duplicates the
// earliest in file order wins.
std::optional<size_t> FindEntry(const RawArchive& archive, const Text& name, uint16_t type) {
    const Text key = DatEntryKey(name);
    for (size_t i = 0; i < archive.entries.size(); ++i) {
        const TDatFileEntry& h = archive.entries[i].header;
        if (h.FType == type && DatEntryKey(h.FFileName) == key) return i;
    }
    return std::nullopt;
}

// Goes through the entries in file order, so the indexes of SplitArchive stay valid in the result.
// A key in contents beyond the last entry is never looked up and has no effect.
Bytes ReplaceEntries(const RawArchive& archive, const std::map<size_t, Bytes>& contents) {
    DatWriter writer;
    for (size_t i = 0; i < archive.entries.size(); ++i) {
        const RawEntry& entry = archive.entries[i];
        const auto replacement = contents.find(i);
        // The comparison is on expanded content, so an unchanged entry keeps its stored form
        // instead of being packed again.
        if (replacement == contents.end() || EntryContent(entry) == replacement->second) {
            writer.AddRaw(entry.bytes);
            continue;
        }
        // The name field as stored: its bytes up to the first zero.
        const auto field = entry.bytes.begin() + 4;
        const auto end = std::find(field, field + long(kDatMaxNameSize), uint8_t(0));
        writer.Add(entry.header.FType, std::string(field, end), replacement->second);
    }
    return writer.AddRaw(archive.tail).Data();
}

Bytes ReplaceEntry(const RawArchive& archive, size_t index, const Bytes& content) {
    return ReplaceEntries(archive, {{index, content}});
}

}  // namespace kelvarn
