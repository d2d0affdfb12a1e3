// The archive of the lookup tests of OpenDatEntry and of the entry index.
#pragma once

#include "tools/testkit/archive_writer.h"

namespace kelvarn {

inline testkit::Bytes LookupPattern(size_t n, uint8_t seed) {
    testkit::Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + (i % 13) * (i % 5));
    return b;
}

// Names with blanks and letter cases, two entries of one name and type whose names
// differ in case (the first counts), an empty entry, a compressed entry, a name with
// letters outside a to z, a compressed entry with nothing stored.
inline testkit::Bytes LookupArchive() {
    return testkit::ArchiveWriter()
        .Add(0, "LEVEL1", {1})
        .Add(1, "LEVEL1", {2, 2})
        .Add(1, "level1", {3, 3, 3})
        .Add(64, " \tHero  ", {4})
        .Add(64,
             "\xC4"
             "BC",
             {5})
        .Add(5, "EMPTY", {})
        .AddCompressed(3, "TILES", LookupPattern(1000, 1))
        .AddRaw(testkit::EntryHeader(4, 0, "NOTHING", 500))
        .Build();
}

}  // namespace kelvarn
