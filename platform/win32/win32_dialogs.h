// The Windows dialogs: the common file-open requester (GetOpenFileNameW) and the message
// box (MessageBoxW), each modal over the whole program.
#pragma once

#include "platform/dialogs.h"

namespace kelvarn {

class Win32Dialogs : public Dialogs {
public:
    // The requester with the title and one filter group ("DAT Files (*.DAT)" listing
    // *.DAT, which Windows matches in any letter case); it opens in initialPath's folder
    // (with its file name filled in) or, when empty, in the working folder. Returns the
    // chosen path as UTF-8 bytes as characters, or the empty text when cancelled.
    Text OpenFile(const Text& title, const Text& filter, const Text& initialPath) override;
    // A message box with an OK button and the warning icon when error is set, the
    // information icon otherwise; tabs and line breaks appear as they are.
    void Message(const Text& caption, const Text& text, bool error) override;
};

}  // namespace kelvarn
