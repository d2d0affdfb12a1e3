// Fuzzes the archive writer: the input is cut into entries (byte 0 of each piece its
// type, byte 1 its form: plain, compressed or the smaller; the next two its length), the
// archive is written and must read back through the directory and extraction exactly.
#include "archive/dat_writer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/dat_directory.h"
#include "archive/dat_entry.h"
#include "tools/testkit/archive_writer.h"

namespace {

using namespace kelvarn;

struct Written {
    uint16_t type;
    std::string name;
    Bytes data;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DatWriter writer;
    std::vector<Written> written;
    size_t at = 0;
    while (at + 4 <= size) {
        const uint16_t type = data[at];
        const int form = data[at + 1] % 3;
        const size_t length = std::min<size_t>(data[at + 2] | data[at + 3] << 8, size - at - 4);
        Written entry{type, "E" + std::to_string(written.size()),
                      Bytes(data + at + 4, data + at + 4 + length)};
        at += 4 + length;
        const size_t before = writer.Data().size();
        try {
            if (form == 0) writer.Add(type, entry.name, entry.data);
            if (form == 1) writer.AddPlain(type, entry.name, entry.data);
            if (form == 2) writer.AddCompressed(type, entry.name, entry.data);
            written.push_back(std::move(entry));
        } catch (const std::invalid_argument&) {
            // Refused (empty or too large to compress): the archive must be unchanged.
            if (writer.Data().size() != before) __builtin_trap();
        }
    }
    const Bytes archive = writer.Data();
    std::vector<DatFileEntryPtr> entries = ReadDatDirectory(testkit::StreamOf(archive), 255);
    if (entries.size() != written.size()) __builtin_trap();
    for (size_t i = 0; i < written.size(); ++i) {
        if (entries[i]->FType != written[i].type) __builtin_trap();
        MemoryStreamPtr read = OpenDatEntry(testkit::StreamOf(archive),
                                            TextFromBytes(written[i].name), written[i].type);
        // An empty plain entry reads as none.
        if (!read && !written[i].data.empty()) __builtin_trap();
        if (read && testkit::Contents(read) != written[i].data) __builtin_trap();
    }
    return 0;
}
