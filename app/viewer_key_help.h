// The keys and the mouse of the viewer: one table, listed by the help overlay (H or ?)
// and by kelvarn-viewer --help.
#pragma once

#include <string>

namespace kelvarn {

// One line of the list: the keys (or the mouse's action) and what they do.
struct KeyHelpLine {
    const char* keys;
    const char* action;
};

inline constexpr KeyHelpLine kViewerKeyHelp[] = {
    {"Arrows", "scroll one tile (held: again and again)"},
    {"Page Up / Page Down", "previous / next level"},
    {"F5, F6, F7, F8", "zoom 1x, 2x, 3x, 4x"},
    {"Tab", "flag values on or off"},
    {"F1", "map size and tile sets"},
    {"I", "cursor information on or off"},
    {"L", "level list (Return or a click opens, Esc or L closes)"},
    {"T", "tile browser (Page Up / Page Down: set, Esc or T closes)"},
    {"F11", "full screen on or off"},
    {"F12", "save the picture as a PNG"},
    {"H or ?", "this list (H, ? or Esc closes it)"},
    {"Esc", "quit"},
    {"Left-button drag", "move the map"},
    {"Wheel", "zoom in (away from you) / out about the pointer"},
    {"Click", "with I on: hold the cell's information / let it go"},
};

// The table as lines of text: each line "  KEYS  ACTION", the actions lined up.
std::string KeyHelpText();

}  // namespace kelvarn
