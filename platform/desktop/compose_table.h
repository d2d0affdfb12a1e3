// The X Compose table while SDL's video starts. SDL's X11 driver opens an X input method
// for its text events as it starts, and libX11's built-in input method reads the whole
// Compose table of the user's locale then (thousands of sequences: about half of the
// viewer's start to its window). The viewer reads keys alone, never SDL's text events,
// and SDL hands on the keys of a compose sequence as key events either way, so the table
// changes nothing the viewer sees.
#pragma once

#include <optional>
#include <string>

namespace kelvarn {

// While it lives, XCOMPOSEFILE names an empty file (/dev/null), so that an input method
// opened then has no compose sequences; the variable's own value (or its absence) comes
// back when it ends. GTK's dialogs, which read the Compose files themselves when they
// start later, see the user's own setting. Only for the thread that starts SDL, while no
// other thread reads the environment.
class EmptyComposeTable {
public:
    EmptyComposeTable();
    ~EmptyComposeTable();
    EmptyComposeTable(const EmptyComposeTable&) = delete;
    EmptyComposeTable& operator=(const EmptyComposeTable&) = delete;

private:
    std::optional<std::string> own_;
};

}  // namespace kelvarn
