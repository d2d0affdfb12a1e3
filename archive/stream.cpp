// The default primitives of TIO, the typed layer of TStream and the fixed-length text
// fields.
#include "archive/stream.h"

#include <vector>

namespace kelvarn {

int TIO::Eof() {
    return Pos() == Size() ? 1 : 0;
}
int TIO::Pos() {
    return -1;
}
int TIO::Size() {
    return 0;
}
int TIO::Seek(int) {
    return -1;
}
void TIO::Flush() {}
void TIO::Close() {}
int TIO::Read(void*, int) {
    throw TStreamException("Stream is not readable");
}
int TIO::Write(const void*, int) {
    throw TStreamException("Stream is not writeable");
}

int TStream::ReadBytes(void* buffer, int count) {
    const int requested = count;
    auto* p = static_cast<unsigned char*>(buffer);
    while (count > 0 && Eof() == 0) {
        int n = Read(p, count);
        if (n <= 0) throw TStreamReadException();
        p += n;
        count -= n;
    }
    return requested;
}

int TStream::WriteBytes(const void* buffer, int count) {
    const int requested = count;
    const auto* p = static_cast<const unsigned char*>(buffer);
    while (count > 0) {
        int n = Write(p, count);
        if (n <= 0) throw TStreamWriteException();
        p += n;
        count -= n;
    }
    return requested;
}

int TStream::SkipBytes(int count) {
    const int requested = count;
    unsigned char scratch[1024];
    while (count > 0 && Eof() == 0) {
        int n = Read(scratch, count < 1024 ? count : 1024);
        if (n <= 0) throw TStreamReadException();
        count -= n;
    }
    return requested;
}

namespace {

// Reads width bytes into a zeroed buffer and assembles them little-endian.
uint64_t ReadLittleEndian(TStream& s, int width) {
    unsigned char b[8] = {};
    s.ReadBytes(b, width);
    uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | b[i];
    return v;
}

void WriteLittleEndian(TStream& s, uint64_t v, int width) {
    unsigned char b[8];
    for (int i = 0; i < width; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
    s.WriteBytes(b, width);
}

std::vector<unsigned char> BytesOf(const Text& text) {
    std::vector<unsigned char> bytes(text.size());
    for (size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<unsigned char>(text[i]);
    return bytes;
}

}  // namespace

int TStream::ReadByte() {
    return static_cast<int>(ReadLittleEndian(*this, 1));
}
void TStream::WriteByte(int value) {
    WriteLittleEndian(*this, uint32_t(value), 1);
}
int TStream::ReadShort() {
    return static_cast<int>(ReadLittleEndian(*this, 2));
}
void TStream::WriteShort(int value) {
    WriteLittleEndian(*this, uint32_t(value), 2);
}
int TStream::ReadInt() {
    return static_cast<int32_t>(static_cast<uint32_t>(ReadLittleEndian(*this, 4)));
}
void TStream::WriteInt(int value) {
    WriteLittleEndian(*this, uint32_t(value), 4);
}
int64_t TStream::ReadLong() {
    return static_cast<int64_t>(ReadLittleEndian(*this, 8));
}
void TStream::WriteLong(int64_t value) {
    WriteLittleEndian(*this, uint64_t(value), 8);
}

int TStream::WriteLine(const Text& text) {
    std::vector<unsigned char> bytes = BytesOf(text);
    const int n = static_cast<int>(bytes.size());
    if (Write(bytes.data(), n) != n) return 0;
    static const unsigned char crlf[2] = {13, 10};
    return Write(crlf, 2) == 2 ? 1 : 0;
}

Text TStream::ReadString(int count) {
    if (count <= 0) return Text();
    std::vector<unsigned char> bytes(static_cast<size_t>(count), 0);
    ReadBytes(bytes.data(), count);
    Text text(static_cast<size_t>(count), u'\0');
    for (int i = 0; i < count; ++i) text[static_cast<size_t>(i)] = bytes[static_cast<size_t>(i)];
    return text;
}

void TStream::WriteString(const Text& text) {
    std::vector<unsigned char> bytes = BytesOf(text);
    WriteBytes(bytes.data(), static_cast<int>(bytes.size()));
}

Text ReadFixedString(const StreamPtr& stream, int length) {
    if (!stream || length < 0) return Text();
    std::vector<unsigned char> buffer(static_cast<size_t>(length) + 1, 0);
    if (stream->Read(buffer.data(), length) != length) return Text();
    Text text;
    for (int i = 0; i < length && buffer[static_cast<size_t>(i)] != 0; ++i)
        text.push_back(static_cast<char16_t>(buffer[static_cast<size_t>(i)]));
    return text;
}

void WriteFixedString(const StreamPtr& stream, const Text& text, int length) {
    if (!stream) return;
    if (length < 0) length = static_cast<int>(text.size()) + 1;
    for (int i = 0; i < length; ++i)
        stream->WriteByte(static_cast<size_t>(i) < text.size() ? text[static_cast<size_t>(i)] : 0);
}

}  // namespace kelvarn
