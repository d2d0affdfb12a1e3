// The level list (key L): every level of the archive with its map size, over the map. Up
// and Down (and the wheel) move the selection, Return (or a click on a line) opens that
// level, Esc or L closes the list.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/tool_page.h"
#include "archive/dat_directory.h"

namespace kelvarn {

class LevelListPage : public ToolPage {
public:
    LevelListPage() : ToolPage(InspectionPage::LevelList, true) {}
    // The lines of the levels ("NAME  W x H", or "NAME  (cannot be loaded)"), each map's
    // size read from the archive quietly (a damaged level shows its warnings when it is
    // opened), and the current level selected.
    void Open(const Text& archivePath, const std::vector<DatFileEntryPtr>& levels, int32_t current);
    // The index into the levels of the selected line.
    int32_t Selection() const { return selection_; }

    PageReply Press(Key key) override;
    PageReply Point(const PagePointer& pointer, const Screen& screen,
                    const LoadedLevel& level) override;
    void Draw(Screen& screen, const LoadedLevel& level) const override;

private:
    int32_t Count() const { return static_cast<int32_t>(lines_.size()); }
    // The line at a picture pixel in the font of that height (an index into the levels).
    std::optional<int32_t> EntryAtPicture(int px, int py, int fontHeight) const;

    std::vector<Text> lines_;  // one per level
    int32_t selection_ = 0;
};

}  // namespace kelvarn
