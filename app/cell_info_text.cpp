// The status line's text for a cell.
#include "app/cell_info_text.h"

#include "app/overlay_style.h"

namespace kelvarn {

namespace {

// Joins a cell's position, background, flag, foreground and actors into one line, with a dash
// wherever a frame is absent.
Text FrameText(const std::optional<int32_t>& frame) {
    return frame ? Decimal(*frame) : Text(u"-");
}

}  // namespace

Text CellInfoText(const CellInspection& cell) {
    Text text = u"Cell " + Decimal(cell.x) + u"," + Decimal(cell.y) + u"  bg " +
                FrameText(cell.backgroundFrame) + u"  flag " + Decimal(cell.flag) + u"  fg ";
    const CellSet set = cell.foregroundTile.set;
    // With no foreground set the frame is left out too, so this part is a single dash; a set
    // without a frame gives its name and then a dash.
    text += set == CellSet::None
                ? Text(u"-")
                : T(ForegroundSetName(set)) + u" " + FrameText(cell.foregroundTile.frame);
    // A cell without actors ends after its foreground part, with no empty actors label.
    if (!cell.actors.empty()) {
        text += u"  actors:";
        for (size_t i = 0; i < cell.actors.size(); ++i)
            text += (i ? u", " : u" ") + Decimal(cell.actors[i].actor->ActorType) + u" " +
                    cell.actors[i].actor->SpriteFile;
    }
    return text;
}

}  // namespace kelvarn
