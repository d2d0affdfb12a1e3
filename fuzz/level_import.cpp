// Fuzzes the way back from Tiled: a level's exported map, edited by the input (a text of
// its own when it starts with '<'; otherwise byte triples that overwrite the map's text,
// two bytes of position and the new byte), is read and imported into a small archive.
// Whatever the map holds, the import ends with a message or with contents that leave
// every other entry as it was and read back as written.
#include "import/level_import.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "archive/dat_entry.h"
#include "level/level_map.h"
#include "platform/message_box.h"
#include "tiled/level_tiled_map.h"
#include "tiled/tmx_reader.h"
#include "tiled/tmx_writer.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/level_builder.h"
#include "tools/testkit/tile_set_builder.h"

namespace {

using namespace kelvarn;

Bytes Archive() {
    testkit::ArchiveWriter writer;
    testkit::LevelBuilder("L1")
        .Size(3, 2)
        .Tiles("BG", "FG", "BONUS")
        .Background(0, 0, 5, 3)
        .Foreground(1, 1, 130)
        .Foreground(2, 1, 7)
        .Actor(1, 16, 8, "HERO")
        .Actor(2, 0, 0, "")
        .AddTo(writer);
    writer.Add(3, "BG", testkit::BuildTileSet(2, [](int, int x, int) { return x % 16; }));
    writer.Add(4, "FG", testkit::BuildTileSet(2, [](int, int, int y) { return y % 16; }));
    writer.Add(5, "BONUS", testkit::BuildTileSet(2, [](int t, int, int) { return t; }));
    return writer.Build();
}

// The map as the export writes it, its sprites as text objects.
std::string ExportedMap(const Bytes& archive) {
    SilentMessageBox quiet;
    const QuarlMapPtr level = LoadLevelMap(StreamSource(testkit::StreamOf(archive)), u"L1", quiet);
    if (!level) __builtin_trap();
    LevelTileSources sources;
    sources.background = {"../tilesets/BG.tsx", 520};
    sources.foreground = {"../tilesets/FG.tsx", 140};
    sources.bonus = {"../tilesets/BONUS.tsx", 140};
    sources.flags = {"../tilesets/flags.tsx", 128};
    return TmxText(TiledMapOfLevel(*level, sources));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Made once and never changed.
    static const Bytes archive = Archive();
    static const std::string exported = ExportedMap(archive);
    std::string text;
    if (size > 0 && data[0] == '<') {
        text.assign(reinterpret_cast<const char*>(data), size);
    } else {
        text = exported;
        for (size_t at = 0; at + 3 <= size; at += 3)
            text[(size_t{data[at]} << 8 | data[at + 1]) % text.size()] =
                static_cast<char>(data[at + 2]);
    }
    const TmxReading reading = ReadTmx(text);
    if (!reading.map) {
        if (reading.error.empty()) __builtin_trap();
        return 0;
    }
    const RawArchive raw = SplitArchive(archive);
    const LevelImport imported = ImportLevel(archive, raw, u"L1", *reading.map);
    if (!imported.error.empty()) return 0;
    Bytes written;
    try {
        written = ReplaceEntries(raw, imported.contents);
    } catch (const std::invalid_argument&) {
        return 0;  // more than an entry holds: refused
    }
    const RawArchive back = SplitArchive(written);
    if (back.entries.size() != raw.entries.size()) __builtin_trap();
    for (size_t i = 0; i < raw.entries.size(); ++i) {
        const auto replaced = imported.contents.find(i);
        if (replaced == imported.contents.end()) {
            if (back.entries[i].bytes != raw.entries[i].bytes) __builtin_trap();
        } else if (EntryContent(back.entries[i]) != replaced->second) {
            __builtin_trap();
        }
    }
    if (imported.contents.empty() && written != archive) __builtin_trap();
    return 0;
}
