// The help overlay (H or ?): every key and the mouse of the viewer (kViewerKeyHelp), over
// the map. H, ? or Esc closes it; no other key and nothing of the pointer acts while it
// is open.
#pragma once

#include "app/tool_page.h"
#include "app/viewer_keys.h"

namespace kelvarn {

class HelpPage : public ToolPage {
public:
    HelpPage() : ToolPage(InspectionPage::Help, true) {}

    PageReply Press(Key key) override;
    PageReply Point(const PagePointer& pointer, const Screen& screen,
                    const LoadedLevel& level) override;
    void Draw(Screen& screen, const LoadedLevel& level) const override;
};

}  // namespace kelvarn
