// The key table as text for kelvarn-viewer --help.
#include "app/viewer_key_help.h"

#include <algorithm>
#include <cstring>

namespace kelvarn {

std::string KeyHelpText() {
    size_t width = 0;
    for (const KeyHelpLine& line : kViewerKeyHelp) width = std::max(width, std::strlen(line.keys));
    std::string text;
    for (const KeyHelpLine& line : kViewerKeyHelp) {
        const std::string keys = line.keys;
        text += "  " + keys + std::string(width - keys.size() + 2, ' ') + line.action + "\n";
    }
    return text;
}

}  // namespace kelvarn
