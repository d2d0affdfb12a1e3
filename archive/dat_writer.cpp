// Entry headers and the plain, compressed and smaller-of-both entry forms.
#include "archive/dat_writer.h"

#include <stdexcept>
#include <string>

#include "archive/dat_directory.h"

namespace kelvarn {

namespace {

// The low byte goes first whatever the machine's own byte order: 0x1234 is appended as 0x34, 0x12.
void PutShort(Bytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

[[noreturn]] void Refuse(std::string_view name, const std::string& reason) {
    throw std::invalid_argument("cannot store entry " + std::string(name) + ": " + reason);
}

// Must run before a data size is cast to 16 bits: 65536 would otherwise be stored as 0.
void CheckData(std::string_view name, const Bytes& data) {
    if (data.size() > kDatMaxEntrySize)
        Refuse(name, std::to_string(data.size()) + " bytes, more than an entry holds (65535)");
}

}  // namespace

Bytes DatEntryHeader(uint16_t type, uint16_t storedSize, std::string_view name,
                     uint16_t expandedSize) {
    if (name.size() > kDatMaxNameSize) Refuse(name, "name over 31 bytes");
    Bytes header;
    header.reserve(kDatHeaderSize);
    PutShort(header, type);
    PutShort(header, storedSize);
    header.insert(header.end(), name.begin(), name.end());
    // The name check above leaves at most 4 + 31 = 35 bytes here, so the resize only pads and
    // never cuts. A 6-byte name gives 10 bytes and gains 25 zeros, which puts the expanded size at
    // offset 35.
    header.resize(4 + kDatMaxNameSize, 0);
    PutShort(header, expandedSize);
    return header;
}

DatWriter& DatWriter::Add(uint16_t type, std::string_view name, const Bytes& data) {
    CheckData(name, data);
    if (data.empty()) return AddPlain(type, name, data);
    Bytes packed = LzwCompress(data);
    // A tie goes to plain. Past this line the packed size is below data.size(), itself at most
    // 65535, so the cast below cannot lose bits.
    if (packed.size() >= data.size()) return AddPlain(type, name, data);
    // The header is complete before AddRaw runs, so a name that is refused throws while bytes_ is
    // still unchanged.
    AddRaw(DatEntryHeader(type, static_cast<uint16_t>(packed.size()), name,
                          static_cast<uint16_t>(data.size())));
    return AddRaw(packed);
}

DatWriter& DatWriter::AddPlain(uint16_t type, std::string_view name, const Bytes& data) {
    CheckData(name, data);
    AddRaw(DatEntryHeader(type, static_cast<uint16_t>(data.size()), name, 0));
    return AddRaw(data);
}

DatWriter& DatWriter::AddCompressed(uint16_t type, std::string_view name, const Bytes& data) {
    CheckData(name, data);
    if (data.empty()) Refuse(name, "empty data has no compressed form");
    Bytes packed = LzwCompress(data);
    // Unlike in Add, the packed form is kept even when it is longer than the data, so its size
    // needs a check of its own.
    if (packed.size() > kDatMaxEntrySize)
        Refuse(name, "packed to " + std::to_string(packed.size()) +
                         " bytes, more than an entry holds (65535)");
    AddRaw(DatEntryHeader(type, static_cast<uint16_t>(packed.size()), name,
                          static_cast<uint16_t>(data.size())));
    return AddRaw(packed);
}

DatWriter& DatWriter::AddRaw(const Bytes& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

}  // namespace kelvarn
