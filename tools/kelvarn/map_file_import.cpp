#include "tools/kelvarn/map_file_import.h"

#include <cstdio>

#include "tiled/tmx_reader.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

std::optional<LevelImport> ImportMapFile(const std::string& mapPath, const Bytes& archive,
                                         const RawArchive& raw, const Text& level) {
    if (!CanOpenInput(mapPath)) return std::nullopt;
    const std::optional<Bytes> text = ReadWholeFile(mapPath);
    if (!text) {
        Fail("cannot read " + mapPath);
        return std::nullopt;
    }
    const TmxReading reading = ReadTmx(std::string(text->begin(), text->end()));
    if (!reading.map) {
        Fail(mapPath + ": " + reading.error);
        return std::nullopt;
    }
    LevelImport imported = ImportLevel(archive, raw, level, *reading.map);
    for (const Text& warning : imported.warnings)
        std::fprintf(stderr, "kelvarn: warning: %s\n", DisplayUtf8(warning).c_str());
    if (!imported.error.empty()) {
        Fail(mapPath + ": " + imported.error);
        return std::nullopt;
    }
    return imported;
}

}  // namespace kelvarn::tool
