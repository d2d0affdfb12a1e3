// The page's queued message boxes.
#include "platform/web/web_dialogs.h"

namespace kelvarn {

Text WebDialogs::OpenFile(const Text&, const Text&, const Text&) {
    return Text();
}

void WebDialogs::Message(const Text& caption, const Text& text, bool error) {
    boxes_.push_back(Box{caption, text, error});
}

void WebDialogs::CloseFront() {
    // pop_front on an empty deque is undefined, so a close with nothing queued changes nothing.
    if (!boxes_.empty()) boxes_.pop_front();
}

}  // namespace kelvarn
