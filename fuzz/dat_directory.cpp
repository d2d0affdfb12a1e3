// Fuzzes ReadDatDirectory (every type, and one type chosen by the first byte) on
// arbitrary bytes taken as an archive in a memory stream.
#include "archive/dat_directory.h"

#include <cstddef>
#include <cstdint>

#include "tools/testkit/archive_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelvarn;
    const testkit::Bytes bytes(data, data + size);
    try {
        std::vector<DatFileEntryPtr> all = ReadDatDirectory(testkit::StreamOf(bytes), 255);
        // Every entry reads at least one byte of the archive.
        if (all.size() > size) __builtin_trap();
        const int type = size > 0 ? data[0] : 0;
        std::vector<DatFileEntryPtr> some = ReadDatDirectory(testkit::StreamOf(bytes), type);
        if (some.size() > all.size()) __builtin_trap();
    } catch (const TStreamException&) {
        // The stream errors are the defined outcome of a damaged archive.
    }
    return 0;
}
