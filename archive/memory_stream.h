// TMemoryStream: a byte stream over a buffer whose capacity is fixed at creation; the
// form in which every archive entry reaches its reader.
#pragma once

#include <cstdint>
#include <vector>

#include "archive/stream.h"

namespace kelvarn {

class TMemoryStream final : public TStream {
public:
    // No buffer: capacity 0, Size 0, Pos 0.
    TMemoryStream() = default;
    // A zero-filled buffer of capacity bytes (none for 0 or less), Size 0, Pos 0.
    explicit TMemoryStream(int capacity);

    int Eof() override;
    int Pos() override { return FPos; }
    int Size() override { return FSize; }
    // Clamps to 0 .. capacity (not Size); returns the new position.
    int Seek(int position) override;
    // Size 0, Pos -1, buffer released.
    void Close() override;
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    // Size 0 and Pos 0; the buffer and its contents stay.
    void Clear();

    int Capacity() const { return static_cast<int>(FBuffer.size()); }
    const uint8_t* Data() const { return FBuffer.data(); }
    // The buffer, for bytes put into it in place; Pos and Size stay as they are.
    uint8_t* Data() { return FBuffer.data(); }
    // Size becomes size (after bytes were put in place through Data); Pos stays.
    void SetSize(int size) { FSize = size; }

private:
    int FSize = 0;
    int FPos = 0;  // -1 after Close
    std::vector<uint8_t> FBuffer;
};
using MemoryStreamPtr = std::shared_ptr<TMemoryStream>;

// A new zero-filled stream of that capacity; null for a capacity of 0 or less.
MemoryStreamPtr CreateMemoryStream(int capacity);

// length bytes from offset of the source (a path or a stream, which keeps its position)
// in a new stream of that capacity, at position 0. Null for a length of 0 or less or a
// source that cannot be opened. Bytes the source does not hold read as zero; the
// result's Size is always the length.
MemoryStreamPtr CopyToMemoryStream(const StreamSource& source, int offset, int length);

}  // namespace kelvarn
