// The tile browser (key T): every frame of one of the level's tile sets in a grid,
// instead of the map. Page Up and Page Down go round the three sets, Esc or T closes it;
// the frame under the pointer is told in the footer.
#pragma once

#include <cstdint>
#include <optional>

#include "app/tool_page.h"

namespace kelvarn {

class TileBrowserPage : public ToolPage {
public:
    TileBrowserPage() : ToolPage(InspectionPage::TileBrowser, false) {}
    // On tile set 0 (background), 1 (foreground) or 2 (bonus), others limited to those;
    // no frame under the pointer.
    void Open(int32_t set);
    int32_t TileSet() const { return tileSet_; }
    // The frame under the pointer, if any.
    const std::optional<int32_t>& HoverTile() const { return hoverTile_; }

    PageReply Press(Key key) override;
    PageReply Point(const PagePointer& pointer, const Screen& screen,
                    const LoadedLevel& level) override;
    void Draw(Screen& screen, const LoadedLevel& level) const override;

private:
    // The frame of the level's set at a picture pixel.
    std::optional<int32_t> TileAtPicture(const LoadedLevel& level, int px, int py) const;

    int32_t tileSet_ = 0;
    std::optional<int32_t> hoverTile_;
};

}  // namespace kelvarn
