// Commands of the render group: `render`, the whole level at scale 1 as the viewer draws
// it, written as an opaque PNG.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "app/level_loading.h"
#include "export/level_picture.h"
#include "platform/message_box.h"
#include "platform/png_io.h"
#include "platform/process.h"
#include "tools/kelvarn/commands.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

struct RenderOptions {
    std::string archive;
    std::string level;
    std::string output;
    bool flags = false;
};

void RunRender(const RenderOptions& options) {
    const Text archive = ArgText(options.archive);
    if (!IsRegularFile(archive)) {
        Fail("cannot open archive " + options.archive);
        return;
    }
    // Hard-edged images, as the viewer draws every level after its first.
    StderrMessageBox messages;
    LoadedLevel level = LoadLevel(archive, EntryNameArgument(options.level), nullptr, 0, messages);
    if (!level.map) {
        Fail("no level " + options.level + " in " + options.archive);
        return;
    }
    const TQuarlMap& map = *level.map;
    if (map.Width == 0 || map.Height == 0) {
        Fail("level has no cells: " + options.level);
        return;
    }

    const PixelImagePtr picture =
        DrawWholeLevel(level, options.flags ? LoadToolFlagDigits() : nullptr, options.flags);
    WritePicture(*picture, options.output, PngFormat::Opaque);
}

}  // namespace

void AddRenderCommands(CLI::App& app) {
    auto render = std::make_shared<RenderOptions>();
    CLI::App* cmd = app.add_subcommand(
        "render",
        "Draw a whole level at scale 1 as the viewer draws it (Width*16 x Height*16 pixels) "
        "and write it as an opaque PNG");
    cmd->add_option("ARCHIVE", render->archive, "the DAT archive")->required();
    cmd->add_option("LEVEL", render->level, "the level's name (its map info entry, type 0)")
        ->required();
    cmd->add_option("-o,--output", render->output, "the PNG file to write")->required();
    cmd->add_flag("--flags", render->flags,
                  "overlay the flag values of the background cells (digits from hexdigits.png "
                  "beside the kelvarn binary)");
    cmd->callback([render] { RunRender(*render); });
}

}  // namespace kelvarn::tool
