// Modal dialogs: the file-open requester and the message box; a recording
// implementation for tests.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "archive/text.h"

namespace kelvarn {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Asks for a file. filter is "Group name:EXT" (one group; the extension matches in
    // any letter case). Returns the chosen path, or the empty text when cancelled.
    virtual Text OpenFile(const Text& title, const Text& filter, const Text& initialPath) = 0;
    // Shows the text with the caption and returns when the box was closed; error selects
    // the warning icon, otherwise the information icon.
    virtual void Message(const Text& caption, const Text& text, bool error) = 0;
};
using DialogsPtr = std::shared_ptr<Dialogs>;

// Records every call; OpenFile answers with the next of the prepared answers (the
// empty text when none is left).
class RecordingDialogs : public Dialogs {
public:
    struct Request {
        Text title, filter, initialPath;
    };
    struct Shown {
        Text caption, text;
        bool error;
    };
    Text OpenFile(const Text& title, const Text& filter, const Text& initialPath) override;
    void Message(const Text& caption, const Text& text, bool error) override;

    std::vector<Text> answers;
    std::vector<Request> requests;
    std::vector<Shown> messages;
};

}  // namespace kelvarn
