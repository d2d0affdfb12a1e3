// The standard-error message sink.
#include "platform/message_box.h"

#include <cstdio>

namespace kelvarn {

void StderrMessageBox::Show(const Text& text, bool) {
    std::string line = Utf8FromText(text);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace kelvarn
