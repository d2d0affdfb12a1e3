// The viewer's step: the key table, the zoom and its scroll limits, and the drawing of one
// picture of the current level.
#include <algorithm>
#include <string>

#include "app/viewer.h"
#include "platform/key_codes.h"
#include "scene/level_drawing.h"

namespace kelvarn {

namespace {

// KeyHitRepeat's delay and rate for the repeat keys: a hit on the first turn, on the
// fifth, then on every turn.
constexpr uint8_t kRepeatDelay = 4;
constexpr uint8_t kRepeatRate = 1;

Text Decimal(int64_t value) {
    return T(std::to_string(value));
}

struct KeyCommand {
    Key key;
    bool repeat;  // read with KeyHitRepeat, else as a hit count
    void (*action)(Viewer&);
};

// Read in this order on every step; Esc comes after them.
const KeyCommand kKeyTable[] = {
    {Key::Left, true, [](Viewer& v) { --v.View().ScrollX; }},
    {Key::Right, true, [](Viewer& v) { ++v.View().ScrollX; }},
    {Key::Up, true, [](Viewer& v) { --v.View().ScrollY; }},
    {Key::Down, true, [](Viewer& v) { ++v.View().ScrollY; }},
    {Key::PageUp, true, [](Viewer& v) { v.SwitchToPreviousLevel(); }},
    {Key::PageDown, true, [](Viewer& v) { v.SwitchToNextLevel(); }},
    {Key::F1, false, [](Viewer& v) { v.ShowInfoBox(); }},
    {Key::F5, false, [](Viewer& v) { v.SetZoom(1); }},
    {Key::F6, false, [](Viewer& v) { v.SetZoom(2); }},
    {Key::F7, false, [](Viewer& v) { v.SetZoom(3); }},
    {Key::F8, false, [](Viewer& v) { v.SetZoom(4); }},
    {Key::Tab, false, [](Viewer& v) { v.View().ShowFlags = !v.View().ShowFlags; }},
};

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

bool Viewer::ReadKeyTable() {
    Keyboard& keyboard = *screen_.GetKeyboard();
    bool changed = false;
    for (const KeyCommand& command : kKeyTable) {
        const bool hit = command.repeat
                             ? screen_.KeyHitRepeat(command.key, kRepeatDelay, kRepeatRate)
                             : keyboard.KeyHit(command.key) > 0;
        if (!hit) continue;
        command.action(*this);
        changed = true;
    }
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
}

void Viewer::LimitScroll() {
    ViewState& v = view_;
    if (v.ScrollX < 0) v.ScrollX = 0;
    if (v.ScrollY < 0) v.ScrollY = 0;
    if (v.ScrollX > v.MaxScrollX) v.ScrollX = v.MaxScrollX;
    if (v.ScrollY > v.MaxScrollY) v.ScrollY = v.MaxScrollY;
}

void Viewer::ComposePicture() {
    const CanvasPtr& canvas = screen_.GetCanvas();
    canvas->Clear();
    if (inspection_.page != InspectionPage::TileBrowser) {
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

StepResult Viewer::Step() {
    StepResult result;
    const KeyboardPtr keyboard = screen_.GetKeyboard();
    const CanvasPtr& canvas = screen_.GetCanvas();
    if (!canvas || !keyboard) {
        result.goOn = false;
        return result;
    }
    // A resized window is drawn again; a note is taken down after its time.
    if (canvas->WindowWidth() != windowWidth_ || canvas->WindowHeight() != windowHeight_)
        redraw_ = true;
    if (!note_.empty() && clock_->NowMs() >= noteUntilMs_) {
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
    const bool onMap = inspection_.page == InspectionPage::Map;
    if (onMap && ReadKeyTable()) redraw_ = true;
    if (ReadInspectionInput()) redraw_ = true;
    result.idle = !redraw_;
    LimitScroll();
    if (keyboard->CloseRequested() || (onMap && keyboard->KeyHit(Key::Escape) > 0))
        result.goOn = false;
    return result;
}

}  // namespace kelvarn
