// Columns of text aligned for a terminal: the listings of `info` and `list --long`.
#pragma once

#include <string>
#include <vector>

namespace kelvarn::tool {

class TextTable {
public:
    // One flag per column: true to align the column's cells to the right (numbers).
    explicit TextTable(std::vector<bool> rightAligned) : right_(std::move(rightAligned)) {}

    // A row of UTF-8 cells, one per column (missing cells are empty).
    void Add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }

    // Every row on a line of its own, columns two spaces apart and as wide as their widest
    // cell counted in characters, without blanks at the end of a line.
    std::string Format() const;

private:
    std::vector<bool> right_;
    std::vector<std::vector<std::string>> rows_;
};

}  // namespace kelvarn::tool
