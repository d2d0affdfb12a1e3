// Fuzzes entry extraction. Byte 0 chooses the mode: even, LzwExpand on packed data (bytes
// 1-2 the expected size, little-endian; the rest the packed data) into a destination of
// expected size + 256; odd, the rest is a whole archive and OpenDatEntry looks for the
// name and type of its first entry (bytes 4-34 of the archive), then for a missing one.
#include "archive/dat_entry.h"

#include <cstddef>
#include <cstdint>

#include "archive/dat_directory.h"
#include "archive/lzw.h"
#include "tools/testkit/archive_writer.h"

namespace {

using namespace kelvarn;

void ExpandPacked(const uint8_t* data, size_t size) {
    if (size < 2) return;
    const int expected = data[0] | data[1] << 8;
    MemoryStreamPtr in = testkit::StreamOf(testkit::Bytes(data + 2, data + size));
    MemoryStreamPtr out = CreateMemoryStream(expected + 256);
    try {
        LzwExpand(in, out, expected);
    } catch (const TStreamWriteException&) {
        // Output past the room behind the expected size: the defined outcome.
    }
    if (out->Size() > out->Capacity() || out->Pos() > out->Capacity()) __builtin_trap();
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
