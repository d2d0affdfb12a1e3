// Loading the current level into the program-wide level values, and level switching.
#include "app/viewer_level.h"

#include "app/level_loading.h"
#include "app/viewer.h"
#include "app/viewer_log.h"

namespace kelvarn {

int32_t CurrentLevel = 0;
QuarlMapPtr CurrentMap;
ImagePtr BgTiles;
ImagePtr FgTiles;
ImagePtr BonusTiles;

namespace {

// The level load's progress goes to the viewer's log file.
class ViewerLoadLog : public LevelLoadLog {
public:
    void Write(const Text& text) override { LogWrite(text); }
    void WriteLine(const Text& text) override { LogWriteLine(text); }
};

void ClearLevelValues() {
    CurrentMap = nullptr;
    BgTiles = nullptr;
    FgTiles = nullptr;
    BonusTiles = nullptr;
}

int32_t LevelCount() { return static_cast<int32_t>(LevelList.size()); }

}  // namespace

void LoadCurrentLevel() {
    ClearLevelValues();
    if (CurrentLevel < 0 || CurrentLevel >= LevelCount()) return;
    const DatFileEntryPtr& entry = LevelList[static_cast<size_t>(CurrentLevel)];
    if (!entry) return;
    ViewerLoadLog log;
    LoadedLevel level = LoadLevel(StreamSource(ArchivePath), entry->FFileName, &log);
    CurrentMap = std::move(level.map);
    BgTiles = std::move(level.bgTiles);
    FgTiles = std::move(level.fgTiles);
    BonusTiles = std::move(level.bonusTiles);
}

void SelectPreviousLevel() {
    const int32_t n = LevelCount();
    if (n > 0) CurrentLevel = (CurrentLevel + n - 1) % n;
    LoadCurrentLevel();
}

void SelectNextLevel() {
    const int32_t n = LevelCount();
    if (n > 0) CurrentLevel = (CurrentLevel + 1) % n;
    LoadCurrentLevel();
}

void ResetViewerLevel() {
    ClearLevelValues();
    CurrentLevel = 0;
}

}  // namespace kelvarn
