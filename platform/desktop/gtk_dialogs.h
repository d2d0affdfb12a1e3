// The desktop's modal dialogs through GTK 3: the file-open requester and the message
// box. Without a display they fall back to standard error and an empty answer.
#pragma once

#include "platform/dialogs.h"

typedef struct _GtkFileFilter GtkFileFilter;

namespace kelvarn {

// GTK starts on the first dialog, with gtk_disable_setlocale(): the process stays in the
// C locale, so GTK never changes how numbers or dates are written elsewhere (its own
// buttons are then in English). The dialogs must run on the thread that started GTK.
class GtkDialogs : public Dialogs {
public:
    // A modal GTK file chooser. initialPath (bytes as characters) selects a file or opens
    // a folder; when empty, the chooser opens in the working directory. Returns the
    // chosen path as bytes as characters, or the empty text when cancelled or when there
    // is no display (a note on standard error then).
    Text OpenFile(const Text& title, const Text& filter, const Text& initialPath) override;
    // A modal GTK message box with an OK button; warning icon when error is set,
    // information icon otherwise. The text appears as it is, tabs and line breaks
    // included. Without a display the text is written to standard error as one line.
    void Message(const Text& caption, const Text& text, bool error) override;
};

// Whether GTK is running on a display; starts it on the first call.
bool GtkReady();

// The requester's filter group for a "Group name:EXT" text (see ParseFileFilter), as a
// new floating GtkFileFilter that lists the names FilterMatches accepts.
GtkFileFilter* NewGtkFileFilter(const Text& filter);

}  // namespace kelvarn
