// Test archives in memory, in files and in memory streams.
#include "tools/testkit/archive_writer.h"

#include <cstdio>

namespace kelvarn::testkit {

ArchiveWriter& ArchiveWriter::Add(uint16_t type, std::string_view name, const Bytes& data) {
    writer_.AddPlain(type, name, data);
    return *this;
}

ArchiveWriter& ArchiveWriter::AddCompressed(uint16_t type, std::string_view name,
                                            const Bytes& data) {
    writer_.AddCompressed(type, name, data);
    return *this;
}

ArchiveWriter& ArchiveWriter::AddRaw(const Bytes& bytes) {
    writer_.AddRaw(bytes);
    return *this;
}

bool ArchiveWriter::WriteFile(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const Bytes& bytes = writer_.Data();
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the condition so that the file is closed even after a short write. Its
    // result counts too, because buffered bytes may reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

MemoryStreamPtr ArchiveWriter::ToStream() const {
    return StreamOf(writer_.Data());
}

MemoryStreamPtr StreamOf(const Bytes& bytes) {
    // Zero bytes get a default-constructed stream, so the result can be used without a null check.
    if (bytes.empty()) return std::make_shared<TMemoryStream>();
    MemoryStreamPtr stream = CreateMemoryStream(static_cast<int>(bytes.size()));
    stream->Write(bytes.data(), static_cast<int>(bytes.size()));
    // Writing leaves the position at the end; without the seek a reader would start behind the
    // data.
    stream->Seek(0);
    return stream;
}

Bytes Contents(const MemoryStreamPtr& stream) {
    // Copies straight from the stream's buffer, so the current position plays no part.
    return Bytes(stream->Data(), stream->Data() + stream->Size());
}

}  // namespace kelvarn::testkit
