// The interactive loop of the viewer: the key table, the zoom and its scroll limits, and
// the drawing of one picture of the current level.
#pragma once

#include <cstdint>

namespace kelvarn {

// Set by SetZoom.
extern uint8_t ZoomFactor;       // 1 to 4; 1 at start
extern int32_t VisibleColumns;   // whole tile columns in the virtual width
extern int32_t VisibleRows;      // whole tile rows in the virtual height
extern int32_t MaxScrollX;       // largest ScrollX for the current map
extern int32_t MaxScrollY;       // largest ScrollY for the current map

// The loop's view state.
extern int32_t ScrollX;  // map column at the left edge; 0 at start
extern int32_t ScrollY;  // map row at the top edge; 0 at start
extern bool ShowFlags;   // flag overlay on; off at start

// Applies zoom factor z (1 to 4): the virtual resolution ScreenWidth / z x
// ScreenHeight / z on the screen canvas, the whole columns and rows that fit it, and the
// scroll limits for CurrentMap (0 without a map). Any other z changes nothing.
void SetZoom(uint8_t z);
// Brings ScrollX and ScrollY into 0 .. MaxScrollX and 0 .. MaxScrollY.
void LimitScroll();
// One picture on the screen canvas: cleared to the clear colour, the visible cells, the
// flag overlay and the actors of the current level, then presented. Without a map
// (a level that could not be loaded) the level's name and a notice are shown instead.
void DrawLevel();
// Runs turns until the window's close is requested or Esc is hit: draws after a change,
// otherwise sleeps 50 ms on the viewer clock, then reads the key table. Returns at once
// without a screen canvas or keyboard.
void RunViewerLoop();

// What one turn of the loop did.
struct LoopTurn {
    bool goOn = false;  // false: the window's close was requested or Esc was hit
    bool drew = false;  // a picture was drawn and presented
    bool redrawPending = false;  // the next turn draws; when not, the 50 ms pause comes first
};
// The first turn after this draws.
void BeginViewerLoop();
// One turn without the idle sleep: draws when something changed, then reads the key
// table and limits the scroll. Hosts that pace themselves (the page) call it; before a
// turn that will not draw comes the 50 ms pause. Without a screen canvas or keyboard it
// ends the loop.
LoopTurn StepViewerLoop();

// Zoom 1, scroll 0, overlay off (test isolation).
void ResetViewerLoop();

}  // namespace kelvarn
