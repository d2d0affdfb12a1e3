// Commands of the graphics group: `tileset` (the atlas of a tile-set entry) and `sprite`
// (one record of a sprite entry and its handle), both written as RGBA PNG.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "graphics/sprite.h"
#include "graphics/tile_set.h"
#include "platform/png_io.h"
#include "tools/kelvarn/commands.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

// An entry name as typed: UTF-8 text when it is valid UTF-8 (the form in which `list`
// prints names), otherwise its bytes as characters.
Text EntryNameArgument(const std::string& arg) {
    Text decoded = TextFromUtf8(arg);
    return Utf8FromText(decoded) == arg ? decoded : ArgText(arg);
}

// The archive opens as a file, or the command fails with a message.
bool ArchiveOpens(const std::string& path) {
    StreamPtr stream = OpenInputStream(ArgText(path));
    if (!stream) Fail("cannot open archive " + path);
    if (stream) stream->Close();
    return stream != nullptr;
}

// The picture as 8-bit RGBA (alpha kept exactly), or the command fails.
bool WriteRgbaPng(const PixelImage& pixels, const std::string& path) {
    if (WritePng(pixels, ArgText(path), PngFormat::Rgba)) return true;
    Fail("cannot write " + path);
    return false;
}

struct TilesetOptions {
    std::string archive, name, type, output;
};

void RunTileset(const TilesetOptions& options) {
    std::optional<int64_t> type = ParseNumber(options.type);
    if (!type || *type < 0 || *type > 0xFFFF) {
        Fail("TYPE must be a number from 0 to 65535: " + options.type);
        return;
    }
    if (!ArchiveOpens(options.archive)) return;
    PixelImagePtr atlas = LoadTileSet(ArgText(options.archive), EntryNameArgument(options.name),
                                      static_cast<uint16_t>(*type));
    if (!atlas) {
        Fail("no tile set " + options.name + " of type " + options.type + " in " + options.archive +
             " (tile sets have the types 3, 4 and 5)");
        return;
    }
    WriteRgbaPng(*atlas, options.output);
}

struct SpriteOptions {
    std::string archive, name, index = "0", output;
};

void RunSprite(const SpriteOptions& options) {
    std::optional<int64_t> index = ParseNumber(options.index);
    if (!index || *index < INT32_MIN || *index > INT32_MAX) {
        Fail("--index must be a number: " + options.index);
        return;
    }
    if (!ArchiveOpens(options.archive)) return;
    DecodedSprite sprite = DecodeSprite(ArgText(options.archive), EntryNameArgument(options.name),
                                        static_cast<int>(*index));
    if (!sprite.pixels) {
        Fail("no sprite record " + options.index + " in entry " + options.name + " of " +
             options.archive);
        return;
    }
    if (!WriteRgbaPng(*sprite.pixels, options.output)) return;
    // The handle of the drawable image: the point that lies on the drawing position.
    std::printf("handle %d %d\n", -sprite.offsetX, -sprite.offsetY);
}

}  // namespace

void AddGraphicsCommands(CLI::App& app) {
    auto tileset = std::make_shared<TilesetOptions>();
    CLI::App* tilesetCmd = app.add_subcommand(
        "tileset", "Write the atlas of a tile set (20 tiles of 16 x 16 to a row) as RGBA PNG");
    tilesetCmd->add_option("ARCHIVE", tileset->archive, "the DAT archive")->required();
    tilesetCmd->add_option("NAME", tileset->name, "entry name")->required();
    tilesetCmd
        ->add_option("TYPE", tileset->type, "entry type: 3 background, 4 foreground, 5 bonus tiles")
        ->required();
    tilesetCmd->add_option("-o,--output", tileset->output, "PNG file to write")->required();
    tilesetCmd->callback([tileset] { RunTileset(*tileset); });

    auto sprite = std::make_shared<SpriteOptions>();
    CLI::App* spriteCmd =
        app.add_subcommand("sprite",
                           "Write one record of a sprite entry (type 64) as RGBA PNG and print its "
                           "handle as `handle X Y`");
    spriteCmd->add_option("ARCHIVE", sprite->archive, "the DAT archive")->required();
    spriteCmd->add_option("NAME", sprite->name, "entry name")->required();
    spriteCmd->add_option("--index", sprite->index, "record within the entry, from 0")
        ->capture_default_str();
    spriteCmd->add_option("-o,--output", sprite->output, "PNG file to write")->required();
    spriteCmd->callback([sprite] { RunSprite(*sprite); });
}

}  // namespace kelvarn::tool
