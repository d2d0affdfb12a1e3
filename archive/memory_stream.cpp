// The memory stream and its two constructor functions.
#include "archive/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace kelvarn {

TMemoryStream::TMemoryStream(int capacity) {
    if (capacity > 0) FBuffer.assign(static_cast<size_t>(capacity), 0);
}

int TMemoryStream::Eof() {
    return (FPos >= FSize || FBuffer.empty()) ? 1 : 0;
}

int TMemoryStream::Seek(int position) {
    if (position < 0)
        FPos = 0;
    else if (position > Capacity())
        FPos = Capacity();
    else
        FPos = position;
    return FPos;
}

void TMemoryStream::Close() {
    FSize = 0;
    FPos = -1;
    std::vector<uint8_t>().swap(FBuffer);
}

int TMemoryStream::Read(void* buffer, int count) {
    // A closed stream (FPos -1) and a negative count copy nothing.
    if (count <= 0 || FPos < 0) return 0;
    int available = std::min(FSize, Capacity()) - FPos;
    int n = std::clamp(available, 0, count);
    if (n > 0) std::memcpy(buffer, FBuffer.data() + FPos, static_cast<size_t>(n));
    FPos += n;
    return n;
}

int TMemoryStream::Write(const void* buffer, int count) {
    if (FPos < 0) return 0;
    // Even a write of nothing makes a position beyond Size the new Size.
    int n = std::clamp(Capacity() - FPos, 0, std::max(count, 0));
    if (n > 0) std::memcpy(FBuffer.data() + FPos, buffer, static_cast<size_t>(n));
    FPos += n;
    FSize = std::max(FSize, FPos);
    return n;
}

void TMemoryStream::Clear() {
    FSize = 0;
    FPos = 0;
}

MemoryStreamPtr CreateMemoryStream(int capacity) {
    if (capacity <= 0) return nullptr;
    return std::make_shared<TMemoryStream>(capacity);
}

MemoryStreamPtr CopyToMemoryStream(const StreamSource& source, int offset, int length) {
    if (length <= 0) return nullptr;
    StreamPtr in = OpenInputStream(source);
    if (!in) return nullptr;
    MemoryStreamPtr result = CreateMemoryStream(length);
    constexpr int kChunk = 4096;
    unsigned char scratch[kChunk];

    const int saved = in->Pos();
    in->Seek(offset);
    // Whole chunks are written whatever Read delivered; the part of a chunk that the
    // source did not deliver is zero, so a short source never shows stale bytes.
    auto transfer = [&](int count) {
        int got = std::max(0, in->Read(scratch, count));
        std::memset(scratch + got, 0, static_cast<size_t>(count - got));
        result->Write(scratch, count);
    };
    for (int i = 0; i < length / kChunk; ++i) transfer(kChunk);
    transfer(length % kChunk);
    result->Seek(0);
    in->Seek(saved);
    in->Close();
    return result;
}

}  // namespace kelvarn
