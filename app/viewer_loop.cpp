// The viewer loop: key table, zoom, scroll limits and the drawing of one picture.
#include "app/viewer_loop.h"

#include <algorithm>
#include <string>

#include "app/level_drawing.h"
#include "app/level_loading.h"
#include "app/screen_helpers.h"
#include "app/viewer.h"
#include "app/viewer_level.h"
#include "app/viewer_log.h"
#include "platform/virtual_keys.h"

namespace kelvarn {

uint8_t ZoomFactor = 1;
int32_t VisibleColumns = ScreenWidth / kTileSize;
int32_t VisibleRows = ScreenHeight / kTileSize;
int32_t MaxScrollX = 0;
int32_t MaxScrollY = 0;
int32_t ScrollX = 0;
int32_t ScrollY = 0;
bool ShowFlags = false;

namespace {

bool gRedraw = true;  // the picture is out of date

constexpr int kIdleSleepMs = 50;  // a turn without a redraw sleeps this long
// KeyHitRepeat's delay and rate for the repeat keys: a hit on the first turn, on the
// fifth, then on every turn.
constexpr uint8_t kRepeatDelay = 4;
constexpr uint8_t kRepeatRate = 1;

Text Decimal(int64_t value) { return T(std::to_string(value)); }

Text CurrentLevelName() {
    if (CurrentLevel < 0 || static_cast<size_t>(CurrentLevel) >= LevelList.size()) return Text();
    const DatFileEntryPtr& entry = LevelList[static_cast<size_t>(CurrentLevel)];
    return entry ? entry->FFileName : Text();
}

// What the viewer says about a level whose map could not be loaded.
Text UnloadableText() { return u"Level " + CurrentLevelName() + u" could not be loaded"; }

// The picture of a level without a map: its name and the notice, centred in the view
// in the drawing colour, and how to go on.
void DrawUnloadableNotice() {
    const CanvasPtr& canvas = ScreenCanvas();
    const Text lines[] = {UnloadableText(), u"Page Up / Page Down: another level"};
    const int32_t viewWidth = ScreenWidth / ZoomFactor;
    const int32_t viewHeight = ScreenHeight / ZoomFactor;
    const int lineHeight = canvas->TextHeight(lines[0]);
    float y = static_cast<float>(viewHeight / 2 - lineHeight);
    for (const Text& line : lines) {
        const float x = static_cast<float>((viewWidth - canvas->TextWidth(line)) / 2);
        DrawTextVirtual(line, std::max(x, 0.0f), y, 0, 0);
        y += static_cast<float>(lineHeight * 3 / 2);
    }
}

// "Map size:\t\tW x H\n\nbgtile - fgtile - bonustile".
Text InfoText() {
    if (!CurrentMap) return UnloadableText();
    const TQuarlMap& map = *CurrentMap;
    return u"Map size:\t\t" + Decimal(map.Width) + u" x " + Decimal(map.Height) + u"\n\n" +
           map.bgtile + u" - " + map.fgtile + u" - " + map.bonustile;
}

// A level switch, then the zoom again for the new map's scroll limits. A level whose map
// cannot be loaded is told once in a message box; the loop goes on showing the notice
// picture, and the keys that were down when the box opened do not act after it.
void SwitchLevel(void (*select)()) {
    select();
    SetZoom(ZoomFactor);
    if (!CurrentMap) {
        ShowMessage(u"ERROR: Couldn't load level " + CurrentLevelName() + u"!", true);
        FlushKeysAndRepeats();
    }
}

void ShowInfoBox() {
    ShowMessage(InfoText(), false);
    FlushKeysAndRepeats();
}

struct KeyCommand {
    uint8_t vk;
    bool repeat;  // read with KeyHitRepeat, else as a hit count
    void (*action)();
};

// Read in this order on every turn; Esc comes after them.
const KeyCommand kKeyTable[] = {
    {VK_LEFT, true, [] { --ScrollX; }},
    {VK_RIGHT, true, [] { ++ScrollX; }},
    {VK_UP, true, [] { --ScrollY; }},
    {VK_DOWN, true, [] { ++ScrollY; }},
    {VK_PRIOR, true, [] { SwitchLevel(SelectPreviousLevel); }},
    {VK_NEXT, true, [] { SwitchLevel(SelectNextLevel); }},
    {VK_F1, false, ShowInfoBox},
    {VK_F5, false, [] { SetZoom(1); }},
    {VK_F6, false, [] { SetZoom(2); }},
    {VK_F7, false, [] { SetZoom(3); }},
    {VK_F8, false, [] { SetZoom(4); }},
    {VK_TAB, false, [] { ShowFlags = !ShowFlags; }},
};

// Carries out the commands of the keys read this turn; true when one of them acted.
bool ReadKeyTable(Keyboard& keyboard) {
    bool changed = false;
    for (const KeyCommand& command : kKeyTable) {
        const bool hit = command.repeat ? KeyHitRepeat(command.vk, kRepeatDelay, kRepeatRate)
                                        : keyboard.KeyHit(command.vk) > 0;
        if (!hit) continue;
        command.action();
        changed = true;
    }
    return changed;
}

}  // namespace

void SetZoom(uint8_t z) {
    if (z < 1 || z > 4) return;
    ZoomFactor = z;
    SetVirtualResolution(ScreenWidth / z, ScreenHeight / z);
    VisibleColumns = ScreenWidth / (z * kTileSize);
    VisibleRows = ScreenHeight / (z * kTileSize);
    const int32_t width = CurrentMap ? CurrentMap->Width : 0;
    const int32_t height = CurrentMap ? CurrentMap->Height : 0;
    MaxScrollY = std::max(height - VisibleRows, 0);
    MaxScrollX = std::max(width - VisibleColumns, 0);
}

void LimitScroll() {
    if (ScrollX < 0) ScrollX = 0;
    if (ScrollY < 0) ScrollY = 0;
    if (ScrollX > MaxScrollX) ScrollX = MaxScrollX;
    if (ScrollY > MaxScrollY) ScrollY = MaxScrollY;
}

void DrawLevel() {
    const CanvasPtr& canvas = ScreenCanvas();
    if (!canvas) return;
    canvas->Clear();
    LevelView view;
    view.map = CurrentMap;
    view.bgTiles = BgTiles;
    view.fgTiles = FgTiles;
    view.bonusTiles = BonusTiles;
    view.flagDigits = FlagDigits;
    view.scrollX = ScrollX;
    view.scrollY = ScrollY;
    view.visibleColumns = VisibleColumns;
    view.visibleRows = VisibleRows;
    view.showFlags = ShowFlags;
    DrawLevelContents(view);
    if (!CurrentMap) DrawUnloadableNotice();
    canvas->Present();
}

void BeginViewerLoop() { gRedraw = true; }

LoopTurn StepViewerLoop() {
    const KeyboardPtr keyboard = ScreenKeyboard();
    LoopTurn turn;
    if (!ScreenCanvas() || !keyboard) return turn;
    if (gRedraw) {
        DrawLevel();
        gRedraw = false;
        turn.drew = true;
    }
    keyboard->Poll();
    if (ReadKeyTable(*keyboard)) gRedraw = true;
    LimitScroll();
    turn.goOn = !keyboard->CloseRequested() && keyboard->KeyHit(VK_ESCAPE) == 0;
    turn.redrawPending = gRedraw;
    return turn;
}

void RunViewerLoop() {
    BeginViewerLoop();
    for (;;) {
        const LoopTurn turn = StepViewerLoop();
        if (!turn.goOn) return;
        if (!turn.redrawPending) ViewerClock()->SleepMs(kIdleSleepMs);
    }
}

void ResetViewerLoop() {
    ZoomFactor = 1;
    VisibleColumns = ScreenWidth / kTileSize;
    VisibleRows = ScreenHeight / kTileSize;
    MaxScrollX = MaxScrollY = 0;
    ScrollX = ScrollY = 0;
    ShowFlags = false;
    gRedraw = true;
}

}  // namespace kelvarn
