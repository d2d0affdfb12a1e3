// Parsing and matching the requester's file filter.
#include "platform/file_filter.h"

namespace kelvarn {

FileFilter ParseFileFilter(const Text& filter) {
    FileFilter result;
    size_t colon = filter.rfind(u':');
    // Without a ':' colon is npos, and substr(0, npos) takes the whole text.
    result.name = Utf8FromText(filter.substr(0, colon));
    if (colon == Text::npos) return result;
    Text list = filter.substr(colon + 1);
    size_t start = 0;
    // The end of the list closes the last entry: for "BMP;PNG" start goes 0, 4, 8, and 8 > 7 stops
    // the loop.
    while (start <= list.size()) {
        size_t end = list.find(u';', start);
        if (end == Text::npos) end = list.size();
        Text ext = list.substr(start, end - start);
        if (!ext.empty() && ext != u"*") result.extensions.push_back(Utf8FromText(ext));
        start = end + 1;
    }
    return result;
}

static char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool FilterMatches(const FileFilter& filter, std::string_view fileName) {
    if (filter.extensions.empty()) return true;
    for (const std::string& ext : filter.extensions) {
        // The extra character is the dot, and the check keeps both subtractions below from
        // wrapping. For "a.bmp" and "bmp", 5 >= 4 holds and the dot is looked for at index 1.
        if (fileName.size() < ext.size() + 1) continue;
        std::string_view tail = fileName.substr(fileName.size() - ext.size());
        if (fileName[fileName.size() - ext.size() - 1] != '.') continue;
        bool same = true;
        for (size_t i = 0; i < ext.size() && same; ++i)
            same = AsciiLower(tail[i]) == AsciiLower(ext[i]);
        if (same) return true;
    }
    return false;
}

}  // namespace kelvarn
