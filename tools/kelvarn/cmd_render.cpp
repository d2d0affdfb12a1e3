// Commands of the render group: `render`, the whole level at scale 1 as the viewer draws
// it, written as an opaque PNG.
#include <CLI/CLI.hpp>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/message_box.h"
#include "platform/process.h"
#include "scene/level_loading.h"
#include "scene/level_picture.h"
#include "tools/kelvarn/commands.h"
#include "tools/kelvarn/level_argument.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

struct RenderOptions {
    std::string archive;
    std::string level;
    std::string output;
    bool flags = false;
};

// An output named FILE.bmp (any letter case) is written as an uncompressed BMP.
bool IsBmpName(const std::string& out) {
    // Guards the subtraction below from wrapping around on short names, and leaves out a name that
    // is nothing but the extension: ".bmp" has 4 characters and is refused, "a.BMP" has 5 and
    // matches.
    if (out.size() <= 4) return false;
    std::string ext = out.substr(out.size() - 4);
    // The inner cast is needed because tolower is undefined for negative values, which a plain
    // char can hold for bytes of non-ASCII names.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".bmp";
}

void RunRender(const RenderOptions& options) {
    const Text archive = ArgText(options.archive);
    // BMP names skip the picture name check and take their own branch further down; both places
    // must use the same test.
    if (!IsBmpName(options.output) && !PictureOutputArgument(options.output)) return;
    const std::optional<LevelChoice> choice = LevelArgument(options.archive, options.level);
    if (!choice) return;
    // Hard-edged images, as the viewer draws every level after its first.
    StderrMessageBox messages;
    LoadedLevel level = LoadLevel(archive, choice->name, nullptr, 0, messages);
    // A missing map is the sign that loading failed. It must be tested before the reference below
    // is bound to it.
    if (!level.map) {
        Fail("level " + Utf8FromText(choice->name) + " cannot be loaded from " + options.archive);
        return;
    }
    const TQuarlMap& map = *level.map;
    // The picture measures Width*16 by Height*16 pixels, so a zero on either side would leave
    // nothing to draw.
    if (map.Width == 0 || map.Height == 0) {
        Fail("level has no cells: " + options.level);
        return;
    }

    // The digit images are loaded only for --flags; otherwise the drawing functions get a null
    // pointer along with the false flag.
    const ImagePtr digits = options.flags ? LoadToolFlagDigits() : nullptr;
    // The BMP is written through a callback straight into the opened output, while the PNG below
    // is built completely in memory first, so a failed encoding is noticed before any output is
    // written.
    if (IsBmpName(options.output)) {
        const LevelPicture picture = DrawLevelPicture(level, digits, options.flags);
        WriteOutputWith(options.output,
                        [&](OutputFile& out) { return WriteLevelPictureBmp(picture, out); });
        return;
    }
    const PngBuffer png = DrawLevelPng(level, digits, options.flags);
    if (png.empty()) {
        Fail("cannot encode the picture as PNG for " + OutputName(options.output));
        return;
    }
    WriteOutput(options.output, png.data(), png.size());
}

}  // namespace

void AddRenderCommands(CLI::App& app) {
    auto render = std::make_shared<RenderOptions>();
    CLI::App* cmd = app.add_subcommand(
        "render",
        "Draw a whole level at scale 1 as the viewer draws it (Width*16 x Height*16 pixels) "
        "and write it as an opaque PNG (or an uncompressed 24-bit BMP for FILE.bmp)");
    cmd->add_option("ARCHIVE", render->archive, "the DAT archive")->required();
    cmd->add_option("LEVEL,--level", render->level, kLevelHelp)->required();
    cmd->add_option("-o,--output", render->output, "the PNG file to write (FILE.bmp: a BMP file)")
        ->required();
    cmd->add_flag("--flags", render->flags,
                  "overlay the flag values of the background cells (digits from hexdigits.png "
                  "beside the tool or in its share/kelvarn folder)");
    // Capturing the shared pointer by value keeps the bound option fields alive until parsing has
    // filled them and this runs.
    cmd->callback([render] { RunRender(*render); });
}

}  // namespace kelvarn::tool
