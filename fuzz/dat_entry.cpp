// Fuzzes entry extraction. Byte 0 chooses the mode: even, LzwExpand on packed data, in
// place and through stream views, which must agree (see ExpandPacked); odd, the rest is a whole archive and OpenDatEntry looks for the
// name and type of its first entry (bytes 4-34 of the archive), then for a missing one.
#include "archive/dat_entry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "archive/dat_directory.h"
#include "archive/file_stream.h"
#include "archive/lzw.h"
#include "tools/testkit/archive_writer.h"

namespace {

using namespace kelvarn;

// The bytes, positions and write error of one expansion into a destination of old bytes,
// through the memory streams themselves (read and written in place) or through views of
// them (one ReadInt and WriteByte at a time).
struct Expansion {
    testkit::Bytes output;
    int outPos = 0, outSize = 0, inPos = 0;
    bool writeError = false;
    bool operator==(const Expansion&) const = default;
};

Expansion ExpandOnce(const testkit::Bytes& packed, int expected, int capacity, bool viaViews) {
    MemoryStreamPtr in = testkit::StreamOf(packed);
    MemoryStreamPtr out = CreateMemoryStream(capacity);
    testkit::Bytes old(static_cast<size_t>(capacity));
    for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<uint8_t>(0xA5 ^ i);
    out->Write(old.data(), capacity);
    out->Seek(1);
    Expansion e;
    try {
        if (viaViews)
            LzwExpand(std::make_shared<TStreamView>(in), std::make_shared<TStreamView>(out),
                      expected);
        else
            LzwExpand(in, out, expected);
    } catch (const TStreamWriteException&) {
        // Output past the room: the defined outcome.
        e.writeError = true;
    }
    if (out->Size() > out->Capacity() || out->Pos() > out->Capacity()) __builtin_trap();
    e.output.assign(out->Data(), out->Data() + out->Capacity());
    e.outPos = out->Pos();
    e.outSize = out->Size();
    e.inPos = in->Pos();
    return e;
}

// Bytes 0-1: the expected size; byte 2: how much room the destination leaves past it
// (from none to 254 bytes, or 255: 1000 bytes short of it); the rest the packed data.
// Both ways of writing must leave the same bytes, positions and error.
void ExpandPacked(const uint8_t* data, size_t size) {
    if (size < 3) return;
    const int expected = data[0] | data[1] << 8;
    const int room = data[2] == 255 ? -1000 : data[2];
    const int capacity = std::max(1, expected + 1 + room);
    const testkit::Bytes packed(data + 3, data + size);
    if (ExpandOnce(packed, expected, capacity, false) != ExpandOnce(packed, expected, capacity, true))
        __builtin_trap();
}

void OpenEntries(const uint8_t* data, size_t size) {
    const testkit::Bytes archive(data, data + size);
    try {
        MemoryStreamPtr first = testkit::StreamOf(archive);
        DatFileEntryPtr header = ReadDatEntryHeader(first);
        MemoryStreamPtr entry =
            OpenDatEntry(testkit::StreamOf(archive), header->FFileName, header->FType);
        if (entry && entry->Size() > entry->Capacity()) __builtin_trap();
        OpenDatEntry(testkit::StreamOf(archive), u"\x01NO SUCH ENTRY", 0x1234);
    } catch (const TStreamException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0)
        ExpandPacked(data + 1, size - 1);
    else
        OpenEntries(data + 1, size - 1);
    return 0;
}
