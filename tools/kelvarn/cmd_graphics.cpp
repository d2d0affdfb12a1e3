// Commands of the graphics group: `tileset` (the atlas of a tile-set entry) and `sprite`
// (one record of a sprite entry and its handle), both written as RGBA PNG.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "archive/dat_directory.h"
#include "archive/dat_entry.h"
#include "graphics/sprite.h"
#include "graphics/tile_set.h"
#include "platform/message_box.h"
#include "tools/kelvarn/commands.h"
#include "tools/kelvarn/entry_types.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

// Registers `tileset` and `sprite`, which each decode one archive entry into a picture and write
// it as PNG. Their callbacks pass the parsed options to RunTileset and RunSprite, which check the
// number, the output and the archive in that order and stop at the first refusal. Decoding comes
// next, and only when it gives no picture is the archive consulted again to word the message.
struct TilesetOptions {
    std::string archive, name, type, output;
};

void RunTileset(const TilesetOptions& options) {
    // The range is wider than the tile-set types: 7 passes here and fails at the lookup below,
    // where the message can tell which types exist. It also keeps the cast to uint16_t exact.
    std::optional<int64_t> type = NumberArgument(options.type, "TYPE", 0, 0xFFFF);
    // The || chain stops at the first failure, so an unusable output is refused before the archive
    // is touched.
    if (!type || !PictureOutputArgument(options.output) || !CanOpenArchive(options.archive)) return;
    StderrMessageBox messages;
    PixelImagePtr atlas = LoadTileSet(ArgText(options.archive), EntryNameArgument(options.name),
                                      static_cast<uint16_t>(*type), messages);
    if (!atlas) {
        // When there is no note about the name's entries, the message falls back on listing the
        // tile-set types.
        const std::string note = EntryTypesNote(options.archive, options.name);
        Fail("no tile set " + options.name + " of type " + options.type + " in " + options.archive +
             (note.empty() ? " (tile sets have the types 3, 4 and 5)" : note));
        return;
    }
    WritePicture(*atlas, options.output);
}

// The index starts as "0", which is what RunSprite parses when --index is absent.
struct SpriteOptions {
    std::string archive, name, index = "0", output;
};

void RunSprite(const SpriteOptions& options) {
    std::optional<int> index = IntArgument(options.index, "--index");
    if (!index || !PictureOutputArgument(options.output) || !CanOpenArchive(options.archive))
        return;
    StderrMessageBox messages;
    DecodedSprite sprite =
        DecodeSprite(ArgText(options.archive), EntryNameArgument(options.name), *index, messages);
    // Missing pixels can mean a missing entry or a missing record. Opening the entry again tells
    // them apart, so that the message blames either the name or the index; the opened stream
    // itself is not used.
    if (!sprite.pixels) {
        if (!OpenDatEntry(ArgText(options.archive), EntryNameArgument(options.name),
                          TypeCode(DatType::Sprite)))
            Fail("no sprite entry " + options.name + " (type 64) in " + options.archive +
                 EntryTypesNote(options.archive, options.name));
        else
            Fail("no sprite record " + options.index + " in entry " + options.name + " of " +
                 options.archive + " (records count from 0)");
        return;
    }
    // The handle is printed only once the picture is written, so a failed write leaves no handle
    // line. It is the offset negated: offsets of -8 and -16 print `handle 8 16`.
    if (!WritePicture(*sprite.pixels, options.output)) return;
    // The handle of the drawable image: the point that lies on the drawing position.
    std::printf("handle %d %d\n", -sprite.offsetX, -sprite.offsetY);
}

}  // namespace

void AddGraphicsCommands(CLI::App& app) {
    // Shared with the callback, which runs after this function has returned.
    auto tileset = std::make_shared<TilesetOptions>();
    CLI::App* tilesetCmd = app.add_subcommand(
        "tileset", "Write the atlas of a tile set (20 tiles of 16 x 16 to a row) as RGBA PNG");
    tilesetCmd->add_option("ARCHIVE", tileset->archive, "the DAT archive")->required();
    tilesetCmd->add_option("NAME", tileset->name, "entry name")->required();
    // TYPE is bound as text; its range is checked in RunTileset, not by the parser.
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
    // capture_default_str puts the member's initial "0" into the help, so the default is kept in
    // one place.
    spriteCmd->add_option("--index", sprite->index, "record within the entry, from 0")
        ->capture_default_str();
    spriteCmd->add_option("-o,--output", sprite->output, "PNG file to write")->required();
    spriteCmd->callback([sprite] { RunSprite(*sprite); });
}

}  // namespace kelvarn::tool
