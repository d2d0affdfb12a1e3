// Building DAT archives in memory.
#include "tools/testkit/archive_writer.h"

#include <cstdio>
#include <stdexcept>

#include "archive/dat_directory.h"

namespace kelvarn::testkit {

namespace {

constexpr size_t kNameField = 31;
constexpr size_t kMaxStored = 65535;

void PutShort(Bytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

Bytes EntryHeader(uint16_t type, uint16_t storedSize, std::string_view name,
                  uint16_t expandedSize) {
    if (name.size() > kNameField)
        throw std::invalid_argument("entry name over 31 bytes: " + std::string(name));
    Bytes header;
    header.reserve(kDatHeaderSize);
    PutShort(header, type);
    PutShort(header, storedSize);
    header.insert(header.end(), name.begin(), name.end());
    header.resize(4 + kNameField, 0);
    PutShort(header, expandedSize);
    return header;
}

ArchiveWriter& ArchiveWriter::Add(uint16_t type, std::string_view name, const Bytes& data) {
    if (data.size() > kMaxStored) throw std::invalid_argument("entry data over 65535 bytes");
    AddRaw(EntryHeader(type, static_cast<uint16_t>(data.size()), name, 0));
    return AddRaw(data);
}

ArchiveWriter& ArchiveWriter::AddCompressed(uint16_t type, std::string_view name,
                                            const Bytes& data) {
    if (data.empty() || data.size() > kMaxStored)
        throw std::invalid_argument("compressed entry data must hold 1 to 65535 bytes");
    Bytes packed = LzwCompress(data);
    if (packed.size() > kMaxStored)
        throw std::invalid_argument("compressed entry over 65535 bytes when packed");
    AddRaw(EntryHeader(type, static_cast<uint16_t>(packed.size()), name,
                       static_cast<uint16_t>(data.size())));
    return AddRaw(packed);
}

ArchiveWriter& ArchiveWriter::AddRaw(const Bytes& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

bool ArchiveWriter::WriteFile(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes_.data(), 1, bytes_.size(), f) == bytes_.size();
    return std::fclose(f) == 0 && ok;
}

MemoryStreamPtr ArchiveWriter::ToStream() const {
    return StreamOf(bytes_);
}

MemoryStreamPtr StreamOf(const Bytes& bytes) {
    if (bytes.empty()) return std::make_shared<TMemoryStream>();
    MemoryStreamPtr stream = CreateMemoryStream(static_cast<int>(bytes.size()));
    stream->Write(bytes.data(), static_cast<int>(bytes.size()));
    stream->Seek(0);
    return stream;
}

Bytes Contents(const MemoryStreamPtr& stream) {
    return Bytes(stream->Data(), stream->Data() + stream->Size());
}

}  // namespace kelvarn::testkit
