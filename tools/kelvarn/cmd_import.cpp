// Commands of the import group: `diff` (the entries in which two archives differ),
// `import-level` (an edited Tiled map back into a level of a new archive) and
// `import-tileset` (an edited atlas PNG back into a tile set of a new archive) and
// `import-sprite` (an edited sprite picture back into one record of a sprite entry).
#include <CLI/CLI.hpp>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "archive/dat_directory.h"
#include "import/archive_diff.h"
#include "import/archive_file_input.h"
#include "import/import_input.h"
#include "import/level_import.h"
#include "import/new_archive.h"
#include "import/raw_archive.h"
#include "import/sprite_import.h"
#include "import/tile_set_import.h"
#include "platform/file_system.h"
#include "platform/png_io.h"
#include "tools/kelvarn/commands.h"
#include "tools/kelvarn/entry_types.h"
#include "tools/kelvarn/level_argument.h"
#include "tools/kelvarn/map_file_import.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

// The archive's entries; fails with "cannot open archive PATH" when it cannot be read.
std::optional<RawArchive> ReadArchive(const std::string& path) {
    // A file that cannot be opened and one that opens but cannot be read whole get different
    // messages; either way the caller only has to return.
    if (!CanOpenArchive(path)) return std::nullopt;
    std::optional<Bytes> bytes = ReadWholeFile(path);
    if (!bytes) {
        Fail("cannot read archive " + path);
        return std::nullopt;
    }
    return SplitArchive(*bytes);
}

struct DiffOptions {
    std::string first, second;
};

void RunDiff(const DiffOptions& options) {
    // Both archives are walked from their files: the diff holds a few bytes per entry.
    if (!CanOpenArchive(options.first) || !CanOpenArchive(options.second)) return;
    std::unique_ptr<DiffInput> first = ArchiveFileInput(options.first);
    std::unique_ptr<DiffInput> second = ArchiveFileInput(options.second);
    if (!first || !second) {
        // When both inputs are null, the first is the one named.
        Fail("cannot read archive " + (first ? options.second : options.first));
        return;
    }
    WriteOutputWith("-", [&](OutputFile& out) {
        // Lines are gathered and written in pieces of at least 64 KiB, so a long diff needs
        // neither one write per line nor memory for the whole text.
        std::string text;
        bool written = true;
        DiffArchives(*first, options.first, *second, options.second, [&](const std::string& line) {
            // The newline is added after ForOutput, which shows control characters as \xNN on a
            // terminal and must not see it.
            text += ForOutput("-", line) + '\n';
            if (text.size() < 64 * 1024) return true;
            // The outcome is kept in written as well as returned to DiffArchives, because the last
            // step below needs it too.
            written = out.Write(text.data(), text.size());
            text.clear();
            return written;
        });
        // Writes what is left below the 64 KiB mark. After a failed write the && skips it, and the
        // false result reports the failure.
        return written && out.Write(text.data(), text.size());
    });
}

// Writes the new archive, raw with the contents replaced, and prints summary on a line
// of its own; fails with the reason when it cannot. ARCHIVE is never written.
void WriteArchive(const std::string& archive, const std::string& output, const RawArchive& raw,
                  const std::map<size_t, Bytes>& contents, const std::string& summary) {
    // ReplaceEntries is an argument of WriteNewArchive and so runs first: if it throws
    // std::invalid_argument, no output has been started, and the exception becomes an ordinary
    // failure message.
    try {
        if (std::optional<std::string> failure =
                WriteNewArchive(archive, output, ReplaceEntries(raw, contents))) {
            Fail(*failure);
            return;
        }
    } catch (const std::invalid_argument& e) {
        Fail(e.what());
        return;
    }
    // Reached only when the new archive has been written, so a summary line on standard output
    // means success.
    const std::string line = summary + "\n";
    WriteOutput("-", line.data(), line.size());
}

// The bytes of a map or picture to import; fails with ReadImportInput's refusal.
std::optional<Bytes> ImportInputBytes(const std::string& path) {
    ImportInput input = ReadImportInput(path);
    // An empty error text is the sign of success here, as it is in the import results further
    // down.
    if (!input.error.empty()) {
        Fail(input.error);
        return std::nullopt;
    }
    // A member of a local is not moved by a plain return; std::move saves a copy of the whole
    // file.
    return std::move(input.bytes);
}

// The picture of the PNG bytes of path when refusal (of the size in the PNG's header)
// says nothing; fails with "PATH: REFUSAL" before anything is decoded, and with "cannot
// read PNG PATH" for bytes that are no PNG or do not decode.
PixelImagePtr AcceptedPicture(const std::string& path, const Bytes& bytes,
                              const std::function<std::string(int64_t, int64_t)>& refusal) {
    // The size comes from the header alone, so a picture that claims 60000 x 60000 pixels can be
    // turned away without room being made for 3.6 billion of them.
    const std::optional<PngSize> size = PngHeaderSize(bytes.data(), bytes.size());
    if (!size) {
        Fail("cannot read PNG " + path);
        return nullptr;
    }
    // An empty refusal means that the size is accepted.
    if (const std::string why = refusal(size->width, size->height); !why.empty()) {
        Fail(path + ": " + why);
        return nullptr;
    }
    PixelImagePtr picture = ReadPngMemory(bytes.data(), bytes.size());
    // A sound header can precede damaged image data, so decoding needs its own check. The null
    // picture is then returned, and callers stop on it without a further message.
    if (!picture) Fail("cannot read PNG " + path);
    return picture;
}

// The warning about pixels of a picture whose colours are not the palette's.
void WarnNearest(int pixels, const std::string& picture) {
    // This is a warning only: the callers go on and write the archive with the matched colours.
    if (pixels > 0)
        Warn(std::to_string(pixels) + " pixels of " + picture + " matched to a nearest colour");
}

// An empty level means that --level was not given and that the map's file name decides.
struct ImportLevelOptions {
    std::string archive, map, output, level;
};

// The map's file name without its folder and its .tmx: the stem the export wrote it under.
std::string MapStem(const std::string& path) {
    // The folder is cut off first, so a dot in a folder name cannot be taken for the extension:
    // `out.v2/LEVEL1` gives `LEVEL1`.
    std::string stem = path.substr(FileNameStart(path));
    // Only the last dot counts, so `E1.L2.tmx` gives `E1.L2`. The extension itself is not compared
    // with .tmx. A name whose only dot comes first, such as `.tmx`, is kept whole, as the stem
    // would otherwise be empty.
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot > 0) stem.resize(dot);
    return stem;
}

void RunImportLevel(const ImportLevelOptions& options) {
    // Checked before anything is read, so that the output can never be the archive the import
    // starts from.
    if (std::optional<std::string> refusal = SameFileRefusal(options.archive, options.output)) {
        Fail(*refusal);
        return;
    }
    if (!CanOpenArchive(options.archive)) return;
    // Read here and not through ReadArchive, because ImportMapFile needs the raw bytes as well as
    // the split entries.
    std::optional<Bytes> bytes = ReadWholeFile(options.archive);
    if (!bytes) {
        Fail("cannot read archive " + options.archive);
        return;
    }
    const RawArchive archive = SplitArchive(*bytes);
    Text level;
    // --level wins over the file name, which is not even looked at when the option is given. An
    // option that names no level ends the command; it does not fall back on the file name.
    if (!options.level.empty()) {
        const std::optional<LevelChoice> choice = LevelArgument(options.archive, options.level);
        if (!choice) return;
        level = choice->name;
    } else if (std::optional<Text> named = LevelOfMapStem(archive, MapStem(options.map))) {
        level = *named;
    } else {
        Fail(options.map + ": its file name names no level of " + options.archive +
             "; name the level with --level");
        return;
    }
    // No message is added for a null result; the import just ends before any output is written.
    const std::optional<LevelImport> imported = ImportMapFile(options.map, *bytes, archive, level);
    if (!imported) return;
    // The contents are keyed by position in the archive's entries, so one import can replace
    // several entries. An unchanged map still gives a new archive, with both counts 0.
    WriteArchive(options.archive, options.output, archive, imported->contents,
                 DisplayUtf8(level) + ": " + Plural(imported->changedCells, "cell", "cells") +
                     " and " + Plural(imported->changedActors, "actor", "actors") + " changed");
}

struct ImportTilesetOptions {
    std::string archive, name, type, atlas, output;
};

void RunImportTileset(const ImportTilesetOptions& options) {
    // Narrower than the range `tileset` takes: a type outside 3 to 5 is refused before any file is
    // read.
    std::optional<int64_t> type = NumberArgument(options.type, "TYPE", 3, 5);
    if (!type) return;
    if (std::optional<std::string> refusal = SameFileRefusal(options.archive, options.output)) {
        Fail(*refusal);
        return;
    }
    std::optional<RawArchive> archive = ReadArchive(options.archive);
    if (!archive) return;
    // The atlas is read before the entry is looked up, so with both missing the message is about
    // the atlas.
    const std::optional<Bytes> png = ImportInputBytes(options.atlas);
    if (!png) return;
    // The position found here serves twice: to fetch the old content and as the key under which
    // the new content replaces it.
    std::optional<size_t> index =
        FindEntry(*archive, EntryNameArgument(options.name), static_cast<uint16_t>(*type));
    if (!index) {
        Fail("no tile set " + options.name + " of type " + options.type + " in " + options.archive +
             EntryTypesNote(options.archive, options.name));
        return;
    }
    // The size rule depends on the entry type, so the lambda binds the type and leaves
    // AcceptedPicture only width and height to pass.
    const PixelImagePtr atlas =
        AcceptedPicture(options.atlas, *png, [&](int64_t width, int64_t height) {
            return AtlasRefusal(static_cast<uint16_t>(*type), width, height);
        });
    if (!atlas) return;
    // The entry's present content goes in along with the atlas, and the result carries both the
    // new content and the number of tiles changed.
    TileSetImport imported =
        ImportTileSet(EntryContent(archive->entries[*index]), static_cast<uint16_t>(*type), *atlas);
    // Tested before WarnNearest, so that a rejected atlas gives its error alone, without a warning
    // about colours.
    if (!imported.error.empty()) {
        Fail(options.atlas + ": " + imported.error);
        return;
    }
    WarnNearest(imported.nearestPixels, options.atlas);
    // The map holds a single pair, so this one entry is the only one handed over for replacement.
    WriteArchive(options.archive, options.output, *archive, {{*index, imported.content}},
                 options.name + ": " + Plural(imported.changedTiles, "tile", "tiles") + " changed");
}

struct ImportSpriteOptions {
    std::string archive, name, picture, output, index = "0";
};

void RunImportSprite(const ImportSpriteOptions& options) {
    // The limit of 65535 keeps the casts to int below exact. Whether the entry has such a record
    // is not known yet at this point.
    std::optional<int64_t> index = NumberArgument(options.index, "--index", 0, 65535);
    if (!index) return;
    if (std::optional<std::string> refusal = SameFileRefusal(options.archive, options.output)) {
        Fail(*refusal);
        return;
    }
    std::optional<RawArchive> archive = ReadArchive(options.archive);
    if (!archive) return;
    const std::optional<Bytes> png = ImportInputBytes(options.picture);
    if (!png) return;
    // The type is fixed to the sprite type, so an entry of the same name but another type is not
    // taken; EntryTypesNote adds to the message in that case.
    const std::optional<size_t> entry =
        FindEntry(*archive, EntryNameArgument(options.name), TypeCode(DatType::Sprite));
    if (!entry) {
        Fail("no sprite " + options.name + " in " + options.archive +
             EntryTypesNote(options.archive, options.name));
        return;
    }
    // Fetched once, because both the size check and the import work on the same content.
    const Bytes content = EntryContent(archive->entries[*entry]);
    const PixelImagePtr picture =
        AcceptedPicture(options.picture, *png, [&](int64_t width, int64_t height) {
            // The size allowed depends on the record, so the check needs the entry's content and
            // the index, not just the type as for an atlas.
            return SpritePictureRefusal(content, static_cast<int>(*index), width, height);
        });
    if (!picture) return;
    const SpriteImport imported = ImportSprite(content, static_cast<int>(*index), *picture);
    if (!imported.error.empty()) {
        Fail(options.picture + ": " + imported.error);
        return;
    }
    WarnNearest(imported.nearestPixels, options.picture);
    // ImportSprite gives a flag and not a count, hence the two wordings. The new archive is
    // written in both cases, also for `unchanged`.
    WriteArchive(options.archive, options.output, *archive, {{*entry, imported.content}},
                 options.name + ": record " + std::to_string(*index) +
                     (imported.changed ? " changed" : " unchanged"));
}

}  // namespace

void AddImportCommands(CLI::App& app) {
    // Each command has its own options object, held by its callback, because parsing and the
    // callback come after this function has returned.
    auto diff = std::make_shared<DiffOptions>();
    CLI::App* diffCmd = app.add_subcommand(
        "diff",
        "List the entries in which two archives differ: type, name, sizes, and for "
        "levels the changed cells and actors");
    diffCmd->add_option("A", diff->first, "the first DAT archive")->required();
    diffCmd->add_option("B", diff->second, "the second DAT archive")->required();
    diffCmd->callback([diff] { RunDiff(*diff); });

    auto level = std::make_shared<ImportLevelOptions>();
    CLI::App* levelCmd = app.add_subcommand(
        "import-level",
        "Write a new archive: ARCHIVE with a level's planes and actors taken from a Tiled map in "
        "the layout of `kelvarn export`");
    levelCmd->add_option("ARCHIVE", level->archive, "the DAT archive (never changed)")->required();
    levelCmd->add_option("MAP", level->map, "the edited Tiled map (.tmx)")->required();
    levelCmd->add_option("-o,--output", level->output, "the new archive (not ARCHIVE)")->required();
    // Not required: left out, the text stays empty and RunImportLevel turns to the map's file
    // name.
    levelCmd->add_option(
        "--level", level->level,
        std::string("the level (default: the one the map's file name names); ") + kLevelHelp);
    levelCmd->callback([level] { RunImportLevel(*level); });

    auto tileset = std::make_shared<ImportTilesetOptions>();
    CLI::App* tilesetCmd = app.add_subcommand(
        "import-tileset",
        "Write a new archive: ARCHIVE with a tile set replaced by an atlas PNG in the layout of "
        "`kelvarn tileset`");
    tilesetCmd->add_option("ARCHIVE", tileset->archive, "the DAT archive (never changed)")
        ->required();
    tilesetCmd->add_option("NAME", tileset->name, "entry name")->required();
    // Taken as text, so that a bad type is refused by NumberArgument in RunImportTileset.
    tilesetCmd
        ->add_option("TYPE", tileset->type, "entry type: 3 background, 4 foreground, 5 bonus tiles")
        ->required();
    tilesetCmd->add_option("ATLAS", tileset->atlas, "the edited atlas PNG")->required();
    tilesetCmd->add_option("-o,--output", tileset->output, "the new archive (not ARCHIVE)")
        ->required();
    tilesetCmd->callback([tileset] { RunImportTileset(*tileset); });

    auto sprite = std::make_shared<ImportSpriteOptions>();
    CLI::App* spriteCmd = app.add_subcommand(
        "import-sprite",
        "Write a new archive: ARCHIVE with one record of a sprite entry replaced by a PNG in the "
        "form of `kelvarn sprite`");
    spriteCmd->add_option("ARCHIVE", sprite->archive, "the DAT archive (never changed)")
        ->required();
    spriteCmd->add_option("NAME", sprite->name, "the sprite entry's name (type 64)")->required();
    spriteCmd->add_option("PICTURE", sprite->picture, "the edited picture (PNG, the record's size)")
        ->required();
    // The default in this help text is written by hand, while the value used is the initial "0" of
    // ImportSpriteOptions; a change to one needs the same change to the other.
    spriteCmd->add_option("--index", sprite->index, "the record, counted from 0 (default 0)");
    spriteCmd->add_option("-o,--output", sprite->output, "the new archive (not ARCHIVE)")
        ->required();
    spriteCmd->callback([sprite] { RunImportSprite(*sprite); });
}

}  // namespace kelvarn::tool
