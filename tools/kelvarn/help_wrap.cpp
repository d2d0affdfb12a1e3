// Word wrapping of the help texts, with the hanging indentation of CLI11's columns.
#include "tools/kelvarn/help_wrap.h"

#include <algorithm>
#include <sstream>

#include "platform/terminal.h"

namespace kelvarn::tool {

namespace {

// Where the continuation lines of line start: the description column of an option or
// command line, else the line's own indentation.
size_t ContinuationIndent(const std::string& line, size_t column) {
    const size_t lead = std::min(line.find_first_not_of(' '), line.size());
    const bool columns =
        lead == 2 && line.size() > column && line[column - 1] == ' ' && line[column] != ' ';
    return columns ? column : lead;
}

void WrapLine(const std::string& line, size_t width, size_t column, std::string& out) {
    const size_t indent = ContinuationIndent(line, column);
    if (line.size() <= width || indent >= width) {
        out += line;
        return;
    }
    std::string current = line.substr(0, indent);
    bool empty = true;  // nothing after the indentation yet
    std::istringstream words(line.substr(indent));
    for (std::string word; words >> word;) {
        if (!empty && current.size() + 1 + word.size() > width) {
            out += current + "\n";
            current.assign(indent, ' ');
            empty = true;
        }
        current += (empty ? "" : " ") + word;
        empty = false;
    }
    out += current;
}

}  // namespace

std::string WrapHelp(const std::string& text, size_t width, size_t column) {
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        WrapLine(text.substr(start, end - start), width, column, out);
        if (end < text.size()) out += '\n';
        start = end + 1;
    }
    return out;
}

size_t HelpWidth() {
    const int columns = TerminalColumns(StandardStream::Output);
    return columns > 0 ? static_cast<size_t>(columns) : 80;
}

}  // namespace kelvarn::tool
