// OpenDatEntry: the walk to the first entry of a name and type, and its extraction.
#include "archive/dat_entry.h"

#include <algorithm>
#include <cstring>

#include "archive/dat_directory.h"
#include "archive/lzw.h"

namespace kelvarn {

Text DatEntryKey(const Text& name) {
    size_t begin = 0, end = name.size();
    while (begin < end && name[begin] <= 32) ++begin;
    while (end > begin && name[end - 1] <= 32) --end;
    Text key = name.substr(begin, end - begin);
    for (char16_t& c : key)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return key;
}

// Compressed data is copied, then expanded into expanded size + 256.
MemoryStreamPtr ExtractDatEntry(const StreamPtr& archive, int dataPos, const TDatFileEntry& entry) {
    MemoryStreamPtr stored = CopyToMemoryStream(archive, dataPos, entry.FFileSize);
    if (entry.FDecompressedSize == 0) return stored;
    MemoryStreamPtr result = CreateMemoryStream(entry.FDecompressedSize + 256);
    try {
        LzwExpand(stored, result, entry.FDecompressedSize);
    } catch (const TStreamWriteException&) {
        throw TEntryExpansionException(entry.FFileName);
    }
    result->Seek(0);
    return result;
}

std::optional<DatEntryPlace> FindDatEntry(const StreamPtr& archive, const Text& name, int type) {
    const Text key = DatEntryKey(name);
    const uint16_t wanted = static_cast<uint16_t>(type & 0xFFFF);
    DatWalk walk(archive);
    while (DatFileEntryPtr entry = walk.NextEntry()) {
        if (entry->FType == wanted && DatEntryKey(entry->FFileName) == key)
            return DatEntryPlace{*entry, walk.DataPos()};
    }
    return std::nullopt;
}

TMemoryStream& DatEntryReader::Ready(MemoryStreamPtr& stream, int capacity) {
    if (!stream || stream->Capacity() < capacity) stream = CreateMemoryStream(capacity);
    stream->Clear();
    return *stream;
}

DatEntryReader::Bytes DatEntryReader::Extract(const StreamPtr& archive, int dataPos,
                                              const TDatFileEntry& entry) {
    const int length = entry.FFileSize;
    if (!archive || length <= 0) return {};
    // The stored bytes in one read straight into the buffer (large reads bypass the file
    // stream's buffer); what the archive does not hold reads as 0.
    TMemoryStream& stored = Ready(stored_, length);
    const int saved = archive->Pos();
    archive->Seek(dataPos);
    const int got = std::max(0, archive->Read(stored.Data(), length));
    std::memset(stored.Data() + got, 0, static_cast<size_t>(length - got));
    archive->Seek(saved);
    stored.SetSize(length);
    if (entry.FDecompressedSize == 0) return {stored.Data(), static_cast<size_t>(length)};
    // The expansion writes only the bytes it produces, so what the buffer held before
    // stays behind Size, unread.
    TMemoryStream& expanded = Ready(expanded_, entry.FDecompressedSize + 256);
    try {
        LzwExpand(stored_, expanded_, entry.FDecompressedSize);
    } catch (const TStreamWriteException&) {
        throw TEntryExpansionException(entry.FFileName);
    }
    return {expanded.Data(), static_cast<size_t>(expanded.Size())};
}

MemoryStreamPtr OpenDatEntry(const StreamSource& archive, const Text& name, int type) {
    StreamPtr stream = OpenInputStream(archive);
    if (!stream) return nullptr;
    const std::optional<DatEntryPlace> place = FindDatEntry(stream, name, type);
    MemoryStreamPtr result =
        place ? ExtractDatEntry(stream, place->dataPos, place->header) : nullptr;
    stream->Close();
    return result;
}

}  // namespace kelvarn
