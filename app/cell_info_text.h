// The text of the viewer's status line (key I) for a map cell.
#pragma once

#include "archive/text.h"
#include "scene/cell_contents.h"

namespace kelvarn {

// Position, background frame, flag, foreground set and frame, the actors' types and
// sprite names: "Cell 6,1  bg 22  flag 0  fg -  actors: 1 HERO".
Text CellInfoText(const CellInspection& cell);

}  // namespace kelvarn
