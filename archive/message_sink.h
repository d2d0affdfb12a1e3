// Where the readers of the game's formats, and the viewer, send their "WARNING: ..." and
// "ERROR: ..." texts: a sink the caller passes (message boxes in the viewer, standard error
// in the tool, a record in tests).
#pragma once

#include "archive/text.h"

namespace kelvarn {

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows the text and returns when it has been shown (a message box: when the user has
    // closed it). error selects the warning icon, otherwise the information icon.
    virtual void Show(const Text& text, bool error) = 0;
};

}  // namespace kelvarn
