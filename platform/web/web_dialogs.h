// The dialogs of the page. A page cannot block while a box is open, so message boxes
// are queued: the viewer's turn goes on at once, and the page shows the queued boxes one
// after the other (as its <dialog>) before the viewer's next turn. The file requester is
// the page's own file input, so the viewer is never asked for a file.
#pragma once

#include <deque>

#include "platform/dialogs.h"

namespace kelvarn {

class WebDialogs : public Dialogs {
public:
    struct Box {
        Text caption, text;
        bool error = false;  // warning icon, else information icon
    };

    // The empty text: the page chooses files itself.
    Text OpenFile(const Text& title, const Text& filter, const Text& initialPath) override;
    // Queues the box; returns at once.
    void Message(const Text& caption, const Text& text, bool error) override;

    // Whether a box waits to be shown or is on show.
    bool HasBox() const { return !boxes_.empty(); }
    // The box on show (the oldest queued); only while HasBox().
    const Box& Front() const { return boxes_.front(); }
    // The box on show was closed; the next one, if any, is on show now.
    void CloseFront();
    // Forgets every queued box (another archive is opened).
    void Clear() { boxes_.clear(); }

private:
    std::deque<Box> boxes_;
};

}  // namespace kelvarn
