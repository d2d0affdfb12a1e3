// Aligned columns: widths in characters of UTF-8 text, two spaces between columns.
#include "tools/kelvarn/text_table.h"

#include <algorithm>

namespace kelvarn::tool {

namespace {

// Characters of UTF-8 text: every byte that does not continue a sequence.
size_t Characters(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

void TextTable::Measure(const std::vector<std::string>& row) {
    for (size_t c = 0; c < row.size() && c < widths_.size(); ++c)
        widths_[c] = std::max(widths_[c], Characters(row[c]));
}

std::string TextTable::Line(const std::vector<std::string>& row) const {
    std::string line;
    for (size_t c = 0; c < widths_.size(); ++c) {
        const std::string cell = c < row.size() ? row[c] : std::string();
        const std::string pad(widths_[c] - Characters(cell), ' ');
        if (c > 0) line += "  ";
        line += right_[c] ? pad + cell : cell + pad;
    }
    line.erase(line.find_last_not_of(' ') + 1);
    return line + '\n';
}

std::string TextTable::Format() const {
    TextTable measured(right_);
    for (const auto& row : rows_) measured.Measure(row);
    std::string text;
    for (const auto& row : rows_) text += measured.Line(row);
    return text;
}

}  // namespace kelvarn::tool
