// Fuzzes the level loading as the viewer runs it: the input is a whole archive, written
// to a file of the fuzzer's own (the viewer reads archives through the file stream); the
// directory walk lists its levels, and the first two are loaded (map, three tile sets,
// one sprite per actor) and drawn on a 640 x 480 software canvas, as the viewer draws
// them at zoom 2 with the flag overlay. Stream errors are the defined end of a damaged
// archive; anything else (a crash, a leak, an image of the wrong size) is a finding.
#include "scene/level_loading.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "archive/dat_directory.h"
#include "platform/message_box.h"
#include "platform/software_canvas.h"
#include "scene/level_drawing.h"
#include "scene/virtual_canvas.h"
#include "tools/testkit/temp_folder.h"

namespace {

using namespace kelvarn;

void Check(bool condition) {
    if (!condition) std::abort();
}

void LoadAndDraw(const Text& archive, const Text& name, VirtualCanvas& screen) {
    SilentMessageBox quiet;
    const LoadedLevel level = LoadLevel(archive, name, nullptr, 0, quiet);
    if (!level.map) return;
    Check(!level.bgTiles || level.bgTiles->FrameCount() == kBgTileFrames);
    Check(!level.fgTiles || level.fgTiles->FrameCount() == kFgTileFrames);
    Check(level.sprites.size() == level.map->Actors.size());
    LevelView view;
    view.showFlags = true;
    view.visibleColumns = 20;
    view.visibleRows = 15;
    screen.GetCanvas()->Clear();
    DrawLevelContents(screen, level, view);
}

// The file the inputs are written to, in a folder made for this process on first use
// and removed when the process ends; its path never changes.
const std::string& ArchivePath() {
    static const testkit::TempFolder folder("kelvarn-scratch");
    static const std::string path = (folder.Path() / "level.DAT").string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return 0;
    {
        std::ofstream file(ArchivePath(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        if (!file) std::abort();
    }
    const Text archive = TextFromBytes(ArchivePath());
    auto canvas = std::make_shared<SoftwareCanvas>(640, 480);
    VirtualCanvas screen(canvas);
    screen.SetVirtualResolution(320, 240);
    try {
        const std::vector<DatFileEntryPtr> levels = ReadDatDirectory(archive, 0);
        for (size_t i = 0; i < levels.size() && i < 2; ++i) {
            LoadAndDraw(archive, levels[i]->FFileName, screen);
        }
    } catch (const TStreamException&) {
    }
    Check(canvas->Picture().Width() == 640 && canvas->Picture().Height() == 480);
    return 0;
}
