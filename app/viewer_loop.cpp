// The viewer's step: the key table, the zoom and its scroll limits, and the drawing of one
// picture of the current level.
#include <algorithm>

#include "app/overlay_style.h"
#include "app/viewer.h"
#include "platform/key_codes.h"
#include "scene/level_drawing.h"

namespace kelvarn {

namespace {

// The repeat of the arrows and of Page Up / Page Down: a hit when the key is first seen
// down, 150 ms later, then 60 times a second (every 16.7 ms), as many as the pictures.
constexpr KeyRepeat kKeyRepeat{150, 60};

}  // namespace

// What the viewer says about a level whose map could not be loaded.
Text Viewer::UnloadableText() const {
    return u"Level " + CurrentLevelName() + u" could not be loaded";
}

// The picture of a level without a map: its name and the notice, centred in the view
// in the drawing colour, and how to go on.
void Viewer::DrawUnloadableNotice() {
    const CanvasPtr& canvas = screen_.GetCanvas();
    const Text lines[] = {UnloadableText(), u"Page Up / Page Down: another level"};
    const int32_t viewWidth = ScreenWidth / view_.ZoomFactor;
    const int32_t viewHeight = ScreenHeight / view_.ZoomFactor;
    const int lineHeight = canvas->TextHeight(lines[0]);
    float y = static_cast<float>(viewHeight / 2 - lineHeight);
    for (const Text& line : lines) {
        const float x = static_cast<float>((viewWidth - canvas->TextWidth(line)) / 2);
        screen_.DrawTextVirtual(line, std::max(x, 0.0f), y, TextStyle::Plain, 0);
        y += static_cast<float>(lineHeight * 3 / 2);
    }
}

// "Map size:\t\tW x H\n\nbgtile - fgtile - bonustile".
Text Viewer::InfoText() const {
    if (!level_.map) return UnloadableText();
    const TQuarlMap& map = *level_.map;
    return u"Map size:\t\t" + Decimal(map.Width) + u" x " + Decimal(map.Height) + u"\n\n" +
           map.bgtile + u" - " + map.fgtile + u" - " + map.bonustile;
}

// A level whose map cannot be loaded is told once in a message box; the loop goes on
// showing the notice picture, and the keys that were down when the box opened do not
// act after it.
void Viewer::SwitchLevel(void (Viewer::*select)()) {
    switching_ = true;
    try {
        (this->*select)();
    } catch (const TStreamException& error) {
        switching_ = false;
        ShowDamage(error);
        throw;
    }
    switching_ = false;
    if (const CanvasPtr& canvas = screen_.GetCanvas()) canvas->SetTitle(WindowTitle());
    SetZoom(view_.ZoomFactor);
    if (!level_.map) {
        ShowMessage(u"ERROR: Couldn't load level " + CurrentLevelName() + u"!", true);
        screen_.FlushKeysAndRepeats();
    }
}

void Viewer::SwitchToPreviousLevel() {
    SwitchLevel(&Viewer::SelectPreviousLevel);
}
void Viewer::SwitchToNextLevel() {
    SwitchLevel(&Viewer::SelectNextLevel);
}

void Viewer::ShowInfoBox() {
    ShowMessage(InfoText(), false);
    screen_.FlushKeysAndRepeats();
}

bool Viewer::ReadKeyTable(uint64_t nowMs) {
    // The arrows' move in cells, from where the scroll is when the table is read. It is
    // limited once the level and zoom keys of the same read have set the limits.
    struct Move {
        int32_t x = 0, y = 0;
    };
    struct KeyCommand {
        Key key;
        bool repeat;  // read with KeyHitRepeat, else as a hit count
        void (*action)(Viewer&, Move&);
    };
    // Read in this order on every step; Esc comes after them.
    static constexpr KeyCommand kKeyTable[] = {
        {Key::Left, true, [](Viewer&, Move& m) { --m.x; }},
        {Key::Right, true, [](Viewer&, Move& m) { ++m.x; }},
        {Key::Up, true, [](Viewer&, Move& m) { --m.y; }},
        {Key::Down, true, [](Viewer&, Move& m) { ++m.y; }},
        {Key::PageUp, true, [](Viewer& v, Move&) { v.SwitchToPreviousLevel(); }},
        {Key::PageDown, true, [](Viewer& v, Move&) { v.SwitchToNextLevel(); }},
        {Key::F1, false, [](Viewer& v, Move&) { v.ShowInfoBox(); }},
        {Key::F5, false, [](Viewer& v, Move&) { v.SetZoom(1); }},
        {Key::F6, false, [](Viewer& v, Move&) { v.SetZoom(2); }},
        {Key::F7, false, [](Viewer& v, Move&) { v.SetZoom(3); }},
        {Key::F8, false, [](Viewer& v, Move&) { v.SetZoom(4); }},
        {Key::Tab, false, [](Viewer& v, Move&) { v.SetShowFlags(!v.View().ShowFlags); }},
    };
    Keyboard& keyboard = *screen_.GetKeyboard();
    const int32_t fromX = view_.ScrollX, fromY = view_.ScrollY;
    Move move;
    bool changed = false;
    for (const KeyCommand& command : kKeyTable) {
        const bool hit = command.repeat ? screen_.KeyHitRepeat(command.key, nowMs, kKeyRepeat)
                                        : keyboard.KeyHit(command.key) > 0;
        if (!hit) continue;
        command.action(*this, move);
        changed = true;
    }
    if (changed) ScrollTo(fromX + move.x, fromY + move.y);
    return changed;
}

void Viewer::SetZoom(uint8_t z) {
    if (z < 1 || z > 4) return;
    view_.ZoomFactor = z;
    screen_.SetVirtualResolution(ScreenWidth / z, ScreenHeight / z);
    view_.VisibleColumns = ScreenWidth / (z * kTileSize);
    view_.VisibleRows = ScreenHeight / (z * kTileSize);
    const int32_t width = level_.map ? level_.map->Width : 0;
    const int32_t height = level_.map ? level_.map->Height : 0;
    view_.MaxScrollY = std::max(height - view_.VisibleRows, 0);
    view_.MaxScrollX = std::max(width - view_.VisibleColumns, 0);
    ScrollTo(view_.ScrollX, view_.ScrollY);
}

void Viewer::ScrollTo(int32_t x, int32_t y) {
    view_.ScrollX = std::clamp(x, 0, view_.MaxScrollX);
    view_.ScrollY = std::clamp(y, 0, view_.MaxScrollY);
}

void Viewer::ComposePicture() {
    const CanvasPtr& canvas = screen_.GetCanvas();
    canvas->Clear();
    if (!openPage_ || openPage_->OverMap()) {
        LevelView view;
        view.flagDigits = flagDigits_;
        view.scrollX = view_.ScrollX;
        view.scrollY = view_.ScrollY;
        view.visibleColumns = view_.VisibleColumns;
        view.visibleRows = view_.VisibleRows;
        view.showFlags = view_.ShowFlags;
        DrawLevelContents(screen_, level_, view);
        if (!level_.map) DrawUnloadableNotice();
    }
    DrawOverlays();
}

void Viewer::DrawLevel() {
    const CanvasPtr& canvas = screen_.GetCanvas();
    if (!canvas) return;
    ComposePicture();
    windowWidth_ = canvas->WindowWidth();
    windowHeight_ = canvas->WindowHeight();
    canvas->Present();
}

std::optional<uint64_t> Viewer::NextDueMs() const {
    std::optional<uint64_t> due;
    if (!note_.empty()) due = noteUntilMs_;
    // An open page takes the keys: the map's repeats wait until it closes (and flushes).
    if (const std::optional<uint64_t> repeat = openPage_ ? std::nullopt : screen_.NextRepeatMs())
        if (!due || *repeat < *due) due = repeat;
    return due;
}

StepResult Viewer::Step() {
    StepResult result;
    const KeyboardPtr keyboard = screen_.GetKeyboard();
    const CanvasPtr& canvas = screen_.GetCanvas();
    if (!canvas || !keyboard) {
        result.goOn = false;
        return result;
    }
    const uint64_t nowMs = clock_->NowMs();
    // A resized window is drawn again; a note is taken down after its time.
    if (canvas->WindowWidth() != windowWidth_ || canvas->WindowHeight() != windowHeight_)
        redraw_ = true;
    if (!note_.empty() && nowMs >= noteUntilMs_) {
        note_.clear();
        redraw_ = true;
    }
    if (redraw_) {
        DrawLevel();
        redraw_ = false;
        result.drew = true;
    }
    keyboard->Poll();
    // The level list and the tile browser take the keys while they are open.
    const bool onMap = !openPage_;
    if (onMap && ReadKeyTable(nowMs)) redraw_ = true;
    if (ReadInspectionInput()) redraw_ = true;
    result.idle = !redraw_;
    if (result.idle) result.dueMs = NextDueMs();
    if (keyboard->CloseRequested() || (onMap && keyboard->KeyHit(Key::Escape) > 0))
        result.goOn = false;
    return result;
}

}  // namespace kelvarn
