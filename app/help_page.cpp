// The help overlay's keys and drawing.
#include "app/help_page.h"

#include <algorithm>

#include "app/overlay_style.h"
#include "app/viewer_key_help.h"

namespace kelvarn {

namespace {

// The panel in picture pixels, and where the actions begin.
constexpr int kPanelLeft = 40, kPanelTop = 40, kPanelWidth = 560, kActionLeft = 200;

}  // namespace

PageReply HelpPage::Press(Key key) {
    switch (KeyCode(key)) {
        case KeyCode(kKeyH):
        case KeyCode(kKeyQuestion):
        case KeyCode(Key::Escape):
            return PageReply::Close();
        default:
            return {};
    }
}

PageReply HelpPage::Point(const PagePointer&, const Screen&, const LoadedLevel&) {
    return {};
}

void HelpPage::Draw(Screen& screen, const LoadedLevel&) const {
    const int lineHeight = screen.GetCanvas()->GetFont()->Height() + 4;
    // Two lines more than the table has, for the title and the blank line under it, so the panel
    // grows with the table: 10 entries at a line height of 14 make 12 lines and a panel 14 * 12 +
    // 8 = 176 pixels high.
    const int lines = static_cast<int>(std::size(kViewerKeyHelp)) + 2;
    screen.SetColorRGB(kPanelColour);
    screen.DrawRectVirtual(kPanelLeft, kPanelTop, kPanelWidth,
                           static_cast<float>(lineHeight * lines + 8));
    screen.SetColorRGB(kTextColour);
    screen.DrawTextVirtual(u"Keys and mouse   H / ? / Esc: close", kPanelLeft + 8, kPanelTop + 6,
                           TextStyle::Plain, 0);
    // The entries start two line heights below the title, which leaves one line blank. Of the
    // panel's 8 extra pixels 6 lie above the title and 2 remain under the last entry.
    float y = static_cast<float>(kPanelTop + 6 + lineHeight * 2);
    for (const KeyHelpLine& line : kViewerKeyHelp) {
        screen.DrawTextVirtual(TextFromBytes(line.keys), kPanelLeft + 8, y, TextStyle::Plain, 0);
        screen.DrawTextVirtual(TextFromBytes(line.action), kActionLeft, y, TextStyle::Plain, 0);
        y += static_cast<float>(lineHeight);
    }
}

}  // namespace kelvarn
