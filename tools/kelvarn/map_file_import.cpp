#include "tools/kelvarn/map_file_import.h"

#include <cstdio>

#include "platform/file_system.h"
#include "tiled/tmx_reader.h"
#include "tiled/tmx_templates.h"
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
    const TemplateResolution whole = ResolveTemplates(
        std::string(text->begin(), text->end()), mapPath.substr(0, FileNameStart(mapPath)),
        [](const std::string& path) -> std::optional<std::string> {
            const std::optional<Bytes> bytes = ReadWholeFile(path);
            if (!bytes) return std::nullopt;
            return std::string(bytes->begin(), bytes->end());
        });
    if (!whole.error.empty()) {
        Fail(mapPath + ": " + whole.error);
        return std::nullopt;
    }
    const TmxReading reading = ReadTmx(whole.tmx);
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
