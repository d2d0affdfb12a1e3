// Fuzzes entry extraction. Byte 0 chooses the mode: even, LzwExpand on packed data, in
// place and through stream views, which must agree (see ExpandPacked); odd, the rest is a
// whole archive and OpenDatEntry looks for the name and type of its first entry (bytes
// 4-34 of the archive), then for a missing one.
#include "archive/dat_entry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "archive/dat_directory.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/lzw_expansion.h"

namespace {

using namespace kelvarn;

// Bytes 0-1: the expected size; byte 2: how much room the destination leaves past it
// (from none to 254 bytes, or 255: 1000 bytes short of it); the rest the packed data.
// Both ways of writing must leave the same bytes, positions and error.
void ExpandPacked(const uint8_t* data, size_t size) {
    if (size < 3) return;
    const int expected = data[0] | data[1] << 8;
    const int room = data[2] == 255 ? -1000 : data[2];
    const int capacity = std::max(1, expected + 1 + room);
    const testkit::Bytes packed(data + 3, data + size);
    using testkit::ExpandLzw;
    const testkit::LzwOutcome direct = ExpandLzw(packed, 0, 1, capacity, expected, false, true);
    const testkit::LzwOutcome viewed = ExpandLzw(packed, 0, 1, capacity, expected, true, true);
    if (direct != viewed || direct.output.size() > size_t(capacity)) __builtin_trap();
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
