// A page of the inspection tools, open in place of the map's own keys and pointer: the
// level list (key L, app/level_list_page.h), the tile browser (key T,
// app/tile_browser_page.h) or the help (key H or ?, app/help_page.h). A page owns its state, reads
// the keys and the pointer while it is open, draws itself in picture pixels and tells the viewer
// what to do.
#pragma once

#include <cstdint>
#include <optional>

#include "app/screen.h"
#include "platform/keyboard.h"
#include "scene/level_loading.h"

namespace kelvarn {

// What the window shows: the map (with the cursor information when on), the level list
// or the help over it, or the tile browser instead of it.
enum class InspectionPage { Map, LevelList, TileBrowser, Help };

// What a page asks of the viewer after a key or a read of the pointer.
struct PageReply {
    bool changed = false;  // the picture changed
    bool close = false;    // back to the map, the keys and repeat counters flushed
    // Then this level of the list, opened as a level switch opens one.
    std::optional<int32_t> openLevel;

    static PageReply Changed() { return {true, false, std::nullopt}; }
    static PageReply Close() { return {true, true, std::nullopt}; }
    // Closed, then the level opened.
    static PageReply Open(int32_t level) { return {true, true, level}; }
};

// The pointer as a page gets it: the state read, where it is in picture pixels (also
// outside the picture) and whether that lies on the picture.
struct PagePointer {
    const PointerState& state;
    int x = 0, y = 0;
    bool inPicture = false;
};

class ToolPage {
public:
    virtual ~ToolPage() = default;
    InspectionPage Kind() const { return kind_; }
    // Whether the map is drawn under the page.
    bool OverMap() const { return overMap_; }
    // A key from the press queue; an unchanged reply for a key that is not the page's.
    virtual PageReply Press(Key key) = 0;
    // The pointer once a step, after the keys; the screen and the level it is drawn with.
    virtual PageReply Point(const PagePointer& pointer, const Screen& screen,
                            const LoadedLevel& level) = 0;
    // The page on the screen at the picture's own resolution, after the map's picture
    // when the map is drawn under it.
    virtual void Draw(Screen& screen, const LoadedLevel& level) const = 0;

protected:
    ToolPage(InspectionPage kind, bool overMap) : kind_(kind), overMap_(overMap) {}

private:
    InspectionPage kind_;
    bool overMap_;
};

}  // namespace kelvarn
