// The level list's lines, keys, pointer, hit test and drawing.
#include "app/level_list_page.h"

#include <algorithm>
#include <string>

#include "app/overlay_style.h"
#include "app/viewer_keys.h"
#include "platform/message_box.h"

namespace kelvarn {

namespace {

// The list's box in picture pixels.
constexpr int kListLeft = 80, kListTop = 16, kListWidth = 480, kListBottom = 464;

// The lines of the level list that fit, and the first one shown so that the selection
// stays near the middle.
struct ListLayout {
    int lineHeight = 10;
    int firstY = 0;  // top of the first entry line
    int32_t first = 0;
    int32_t rows = 0;
};

// Draw and the hit test both take their layout from here, so a click finds the line that is drawn
// under it. A font 8 high gives lines of 10, a first entry at 16 + 4 + 20 = 40 and (464 - 4 - 40)
// / 10 = 42 rows. Of 100 levels with number 50 selected, the first shown is 50 - 21 = 29; with
// number 95 selected it stops at 100 - 42 = 58, so the last page stays full.
ListLayout LayoutList(int fontHeight, int32_t count, int32_t selection) {
    ListLayout layout;
    layout.lineHeight = fontHeight + 2;
    layout.firstY = kListTop + 4 + layout.lineHeight * 2;
    // At least one row, even when the font is too tall for the box.
    layout.rows = std::max((kListBottom - 4 - layout.firstY) / layout.lineHeight, 1);
    // The inner max keeps the upper bound from falling below 0 when all levels fit, as std::clamp
    // needs its bounds in order.
    layout.first = std::clamp(selection - layout.rows / 2, 0, std::max(count - layout.rows, 0));
    return layout;
}

}  // namespace

void LevelListPage::Open(const Text& archivePath, const std::vector<DatFileEntryPtr>& levels,
                         int32_t current) {
    SilentMessageBox quiet;
    lines_.clear();
    // A null entry or a map that fails to load still adds a line: a line's index must stay the
    // index into levels, which is what an Open reply carries.
    for (const DatFileEntryPtr& entry : levels) {
        const Text name = entry ? entry->FFileName : Text();
        const QuarlMapPtr map =
            entry ? LoadLevelMap(StreamSource(archivePath), name, quiet) : nullptr;
        lines_.push_back(map ? name + u"  " + T(std::to_string(map->Width)) + u" x " +
                                   T(std::to_string(map->Height))
                             : name + u"  (cannot be loaded)");
    }
    selection_ = current;
}

PageReply LevelListPage::Press(Key key) {
    switch (KeyCode(key)) {
        case KeyCode(Key::Up):
            selection_ = std::max(selection_ - 1, 0);
            return PageReply::Changed();
        case KeyCode(Key::Down):
            selection_ = std::min(selection_ + 1, Count() - 1);
            return PageReply::Changed();
        case KeyCode(Key::Return):
            return PageReply::Open(selection_);
        case KeyCode(Key::Escape):
        case KeyCode(kKeyL):
            return PageReply::Close();
        default:
            return {};
    }
}

PageReply LevelListPage::Point(const PagePointer& pointer, const Screen& screen,
                               const LoadedLevel&) {
    PageReply reply;
    if (pointer.state.wheel != 0) {
        // A positive wheel count moves up: from 10, a count of 3 selects 7. The selection stops at
        // either end and does not wrap.
        selection_ = std::clamp(selection_ - pointer.state.wheel, 0, Count() - 1);
        reply = PageReply::Changed();
    }
    // The click is tested after the wheel has moved the selection, so with the layout that follows
    // from it, and a hit replaces the wheel's reply.
    if (pointer.state.leftPresses > 0 && pointer.inPicture) {
        const int fontHeight = screen.GetCanvas()->GetFont()->Height();
        if (const std::optional<int32_t> entry = EntryAtPicture(pointer.x, pointer.y, fontHeight)) {
            reply = PageReply::Open(*entry);
        }
    }
    return reply;
}

std::optional<int32_t> LevelListPage::EntryAtPicture(int px, int py, int fontHeight) const {
    const ListLayout layout = LayoutList(fontHeight, Count(), selection_);
    // The test against firstY has to come before the division, which truncates towards zero: with
    // firstY 40 and lines of 10, a pixel at 35 would otherwise count as row 0.
    if (px < kListLeft || px >= kListLeft + kListWidth || py < layout.firstY) return std::nullopt;
    const int32_t index = layout.first + (py - layout.firstY) / layout.lineHeight;
    // The strip under the last whole row belongs to no line: with 42 rows from 40, a pixel at 462
    // gives row 42, which Draw does not show.
    if (index >= Count() || index >= layout.first + layout.rows) return std::nullopt;
    return index;
}

void LevelListPage::Draw(Screen& screen, const LoadedLevel&) const {
    const int32_t count = Count();
    const int fontHeight = screen.GetCanvas()->GetFont()->Height();
    const ListLayout layout = LayoutList(fontHeight, count, selection_);
    screen.SetColorRGB(kPanelColour);
    screen.DrawRectVirtual(kListLeft, kListTop, kListWidth, kListBottom - kListTop);
    screen.SetColorRGB(kTextColour);
    screen.DrawTextVirtual(u"Levels (" + Decimal(count) + u")   Return: open   Esc / L: close",
                           kListLeft + 8, kListTop + 4, TextStyle::Plain, 0);
    for (int32_t i = 0; i < layout.rows && layout.first + i < count; ++i) {
        const int32_t index = layout.first + i;
        const auto y = static_cast<float>(layout.firstY + i * layout.lineHeight);
        if (index == selection_) {
            // The bar goes down before the line's text, which would otherwise be covered, and the
            // text colour is then set again for this line and those after it.
            screen.SetColorRGB(kSelectionColour);
            screen.DrawRectVirtual(kListLeft + 4, y - 1, kListWidth - 8,
                                   static_cast<float>(layout.lineHeight));
            screen.SetColorRGB(kTextColour);
        }
        screen.DrawTextVirtual(Decimal(index) + u"  " + lines_[static_cast<size_t>(index)],
                               kListLeft + 8, y, TextStyle::Plain, 0);
    }
}

}  // namespace kelvarn
