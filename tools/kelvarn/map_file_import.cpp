/*
 * Takes a map file from disk into a level in four stages, each fed by the one before: the bytes
 * are read, templates resolved, the TMX parsed, and the map imported. The first stage that reports
 * an error ends the run through Fail and nullopt, so a returned LevelImport has an empty error.
 */
#include "tools/kelvarn/map_file_import.h"

#include "import/import_input.h"
#include "platform/file_system.h"
#include "tiled/tmx_reader.h"
#include "tiled/tmx_templates.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

std::optional<LevelImport> ImportMapFile(const std::string& mapPath, const Bytes& archive,
                                         const RawArchive& raw, const Text& level) {
    ImportInput input = ReadImportInput(mapPath);
    if (!input.error.empty()) {
        Fail(input.error);
        return std::nullopt;
    }
    const Bytes& text = input.bytes;
    const TemplateResolution whole = ResolveTemplates(
        std::string(text.begin(), text.end()), mapPath.substr(0, FileNameStart(mapPath)),
        [](const std::string& path) -> std::optional<std::string> {
            // The reason a template file could not be read is dropped here; the message shown
            // comes from whole.error.
            const ImportInput file = ReadImportInput(path);
            if (!file.error.empty()) return std::nullopt;
            return std::string(file.bytes.begin(), file.bytes.end());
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
    // Warnings go out before the error is checked, so a failed import still shows them.
    for (const Text& warning : imported.warnings) Warn(DisplayUtf8(warning));
    if (!imported.error.empty()) {
        Fail(mapPath + ": " + imported.error);
        return std::nullopt;
    }
    return imported;
}

}  // namespace kelvarn::tool
