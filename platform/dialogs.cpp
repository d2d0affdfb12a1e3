// The recording dialogs.
#include "platform/dialogs.h"

namespace kelvarn {

Text RecordingDialogs::OpenFile(const Text& title, const Text& filter, const Text& initialPath) {
    requests.push_back({title, filter, initialPath});
    // The request is already recorded, so call n takes answers[n - 1]: with two answers, the third
    // call gets the empty text.
    if (requests.size() > answers.size()) return Text();
    return answers[requests.size() - 1];
}

void RecordingDialogs::Message(const Text& caption, const Text& text, bool error) {
    messages.push_back({caption, text, error});
}

}  // namespace kelvarn
