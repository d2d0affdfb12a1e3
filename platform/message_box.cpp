// The standard-error message sink.
#include "platform/message_box.h"

#include <cstdio>

#include "platform/terminal.h"

namespace kelvarn {

void StderrMessageBox::Show(const Text& text, bool) {
    // Names in messages come from files: on a terminal their control bytes show as \xNN.
    const std::string line = ForStream(StandardStream::Error, Utf8FromText(text));
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace kelvarn
