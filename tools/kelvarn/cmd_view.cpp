// Commands of the view group: `view`, the 640 x 480 picture that the viewer presents for
// a level, scroll position, zoom, overlay, inspection tools and help overlay, drawn by the viewer's
// own code into a software canvas and written as an opaque PNG.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/viewer.h"
#include "archive/level_listing.h"
#include "platform/png_io.h"
#include "platform/process.h"
#include "platform/software_canvas.h"
#include "tools/kelvarn/commands.h"
#include "tools/kelvarn/level_argument.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

struct ViewOptions {
    std::string archive;
    std::string level = "0";
    std::string scroll = "0,0";
    std::string zoom = "1";
    bool flags = false;
    bool filtered = false;
    std::string inspect;  // "X,Y": the cursor information held on that cell
    bool levels = false;
    std::string tiles;  // 0-2: the tile browser on that set
    bool helpOverlay = false;
    std::string output;
};

// Limits instead of truncating: 4294967296 becomes 2147483647, where a plain cast would turn it
// into 0.
int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// "X,Y" as two integers; nullopt when it is not that.
std::optional<std::pair<int32_t, int32_t>> ParsePair(const std::string& text) {
    // Splits at the first comma, so "12,7" gives "12" and "7". Any further comma stays in the
    // second part.
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    // The views point into text without copying it, which holds because text outlives both calls.
    const auto x = ParseNumber(std::string_view(text).substr(0, comma));
    const auto y = ParseNumber(std::string_view(text).substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return std::make_pair(ClampToInt32(*x), ClampToInt32(*y));
}

void RunView(const ViewOptions& options) {
    const Text archive = ArgText(options.archive);
    const auto scroll = ParsePair(options.scroll);
    if (!scroll) {
        FailArgument("--scroll takes X,Y (two integers), not " + options.scroll);
        return;
    }
    const auto inspect = options.inspect.empty() ? std::nullopt : ParsePair(options.inspect);
    if (!options.inspect.empty() && !inspect) {
        FailArgument("--inspect takes X,Y (two integers), not " + options.inspect);
        return;
    }
    const std::optional<int64_t> zoom = NumberArgument(options.zoom, "--zoom", 1, 4);
    if (!zoom || !PictureOutputArgument(options.output)) return;
    std::optional<int64_t> tiles;
    if (!options.tiles.empty()) {
        tiles = NumberArgument(options.tiles, "--tiles", 0, 2);
        if (!tiles) return;
    }
    const std::optional<LevelChoice> level = LevelArgument(options.archive, options.level);
    if (!level) return;
    // The viewer lists the first kMaxListedLevels levels and shows no other.
    if (static_cast<size_t>(level->index) >= kMaxListedLevels) {
        Fail("level " + options.level + " of " + options.archive + " is level " +
             std::to_string(level->index) + ", past the first " + std::to_string(kMaxListedLevels) +
             " levels that the viewer lists");
        return;
    }
    // A viewer without its log file and window; its warnings go to standard error.
    ViewerContext context;
    context.log = std::make_shared<ViewerLog>();
    context.log->SetEnabled(false);
    context.messageBox = std::make_shared<StderrMessageBox>();
    Viewer viewer(context);
    // The level list over the map names every level; the map alone needs the levels up
    // to the one shown, and no header behind it is read.
    if (options.levels)
        viewer.ReadLevelList(archive);
    else
        viewer.ReadLevelList(archive, static_cast<size_t>(level->index) + 1);
    // The viewer draws every level hard-edged; --filtered smooths the level's images.
    viewer.SetImageFlags(options.filtered ? uint32_t{IMAGE_FILTERED} : 0u);
    viewer.SelectLevel(level->index);
    if (!viewer.Level().map) {
        Fail("level " + Utf8FromText(level->name) + " cannot be loaded from " + options.archive);
        return;
    }

    auto canvas = std::make_shared<SoftwareCanvas>(ScreenWidth, ScreenHeight);
    viewer.AttachScreen(canvas, nullptr);
    viewer.SetImageFlags(0);
    viewer.SetZoom(static_cast<uint8_t>(*zoom));
    viewer.SetFlagDigits(options.flags ? LoadToolFlagDigits() : nullptr);
    viewer.GetScreen().SetClearColorRGB(kLevelClearColour);
    viewer.ScrollTo(scroll->first, scroll->second);
    viewer.SetShowFlags(options.flags);
    if (inspect) {
        viewer.SetShowInfo(true);
        viewer.HoldCell(CellPosition{inspect->first, inspect->second});
    }
    if (options.levels) viewer.OpenLevelList();
    if (tiles) viewer.OpenTileBrowser(static_cast<int>(*tiles));
    if (options.helpOverlay) viewer.OpenHelp();
    viewer.DrawLevel();

    WritePicture(canvas->Picture(), options.output, PngFormat::Opaque);
}

}  // namespace

void AddViewCommands(CLI::App& app) {
    auto view = std::make_shared<ViewOptions>();
    CLI::App* cmd = app.add_subcommand(
        "view",
        "Write the 640 x 480 picture that the viewer shows for a level, scroll position, "
        "zoom, flag overlay and inspection tools, as an opaque PNG");
    cmd->add_option("ARCHIVE", view->archive, "the DAT archive")->required();
    cmd->add_option("--level", view->level, std::string(kLevelHelp) + " (default 0)");
    cmd->add_option("--scroll", view->scroll,
                    "map column and row at the top left, X,Y (default 0,0); limited to the "
                    "map as the viewer limits it");
    cmd->add_option("--zoom", view->zoom, "zoom factor 1 to 4 (default 1)");
    cmd->add_flag("--flags", view->flags,
                  "show the flag values of the background cells (Tab in the viewer; digits "
                  "from hexdigits.png beside the tool or in its share/kelvarn folder)");
    cmd->add_flag("--filtered", view->filtered,
                  "smoothed level images (default: hard-edged, as the viewer draws every "
                  "level)");
    cmd->add_option("--inspect", view->inspect,
                    "the cursor information (I in the viewer) held on cell X,Y: its outline "
                    "and status line");
    cmd->add_flag("--levels", view->levels, "the level list (L in the viewer) over the map");
    cmd->add_option("--tiles", view->tiles,
                    "the tile browser (T in the viewer) on tile set N: 0 background, "
                    "1 foreground, 2 bonus");
    cmd->add_flag("--help-overlay", view->helpOverlay,
                  "the help overlay (H or ? in the viewer): every key and the mouse, over the map");
    cmd->add_option("-o,--output", view->output, "the PNG file to write")->required();
    cmd->callback([view] { RunView(*view); });
}

}  // namespace kelvarn::tool
