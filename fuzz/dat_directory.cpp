// Fuzzes ReadDatDirectory (every type, and one type chosen by the first byte) on
// arbitrary bytes taken as an archive in a memory stream, and the bounded level list of
// the same bytes: a list of at most size / 64 levels, fewer than a zero-filled archive
// holds (a nameless level every 37 bytes), so that small inputs reach its bound.
#include "archive/dat_directory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "archive/level_listing.h"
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
        const size_t most = size / 64;
        const LevelListing listing = ReadLevelListing(StreamSource(testkit::StreamOf(bytes)), most);
        const std::vector<DatFileEntryPtr> levels = ReadDatDirectory(testkit::StreamOf(bytes), 0);
        if (listing.total != int64_t(levels.size())) __builtin_trap();
        if (listing.levels.size() != std::min(most, levels.size())) __builtin_trap();
        for (size_t i = 0; i < listing.levels.size(); ++i)
            if (listing.levels[i]->FFileName != levels[i]->FFileName) __builtin_trap();
    } catch (const TStreamException&) {
        // The stream errors are the defined outcome of a damaged archive.
    }
    return 0;
}
