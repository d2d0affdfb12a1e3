// The default primitives of TIO, the typed layer of TStream and the fixed-length text
// fields.
#include "archive/stream.h"

#include <vector>

namespace kelvarn {

// Supplies the fallbacks for streams that override only some primitives, and builds skipping, text
// lines and strings on Read, Write and Eof. With no overrides, Eof compares position -1 with size
// 0 and gives 0. Strings pass through byte buffers that keep the low 8 bits of each character.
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

void TStream::RaiseReadError() {
    throw TStreamReadException();
}
void TStream::RaiseWriteError() {
    throw TStreamWriteException();
}

// Skips by reading, so it also works where Seek is unsupported: 2500 bytes take reads of up to
// 1024, 1024 and 452. The result is the requested count even when Eof came first.
int TStream::SkipBytes(int count) {
    const int requested = count;
    unsigned char scratch[1024];
    while (count > 0 && Eof() == 0) {
        int n = Read(scratch, count < 1024 ? count : 1024);
        if (n <= 0) RaiseReadError();
        count -= n;
    }
    return requested;
}

namespace {

std::vector<unsigned char> BytesOf(const Text& text) {
    std::vector<unsigned char> bytes(text.size());
    for (size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<unsigned char>(text[i]);
    return bytes;
}

}  // namespace

int TStream::WriteLine(const Text& text) {
    std::vector<unsigned char> bytes = BytesOf(text);
    const int n = static_cast<int>(bytes.size());
    // One Write only: a partial store returns 0 without the line end, where WriteString would go
    // on with the rest.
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
    // The whole field is consumed even when a zero byte ends the text early, which leaves the
    // stream at the next field.
    if (stream->Read(buffer.data(), length) != length) return Text();
    Text text;
    for (int i = 0; i < length && buffer[static_cast<size_t>(i)] != 0; ++i)
        text.push_back(static_cast<char16_t>(buffer[static_cast<size_t>(i)]));
    return text;
}

void WriteFixedString(const StreamPtr& stream, const Text& text, int length) {
    if (!stream) return;
    // "abc" with length -1 becomes 4 bytes, the last one zero; with length 3 it is stored without
    // a terminator.
    if (length < 0) length = static_cast<int>(text.size()) + 1;
    for (int i = 0; i < length; ++i)
        stream->WriteByte(static_cast<size_t>(i) < text.size() ? text[static_cast<size_t>(i)] : 0);
}

}  // namespace kelvarn
