// Columns of text aligned for a terminal: the listings of `info` and `list --long`.
#pragma once

#include <string>
#include <vector>

namespace kelvarn::tool {

class TextTable {
public:
    // One flag per column: true to align the column's cells to the right (numbers).
    explicit TextTable(std::vector<bool> rightAligned)
        : right_(std::move(rightAligned)), widths_(right_.size(), 0) {}

    // A row of UTF-8 cells, one per column (missing cells are empty).
    void Add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }

    // Every row on a line of its own, columns two spaces apart and as wide as their widest
    // cell counted in characters, without blanks at the end of a line.
    std::string Format() const;

    // The same for rows that are not kept: every row is measured first, then each gives
    // its line (with the line break) in turn.
    void Measure(const std::vector<std::string>& row);
    std::string Line(const std::vector<std::string>& row) const;

private:
    std::vector<bool> right_;
    std::vector<size_t> widths_;  // of the rows measured
    std::vector<std::vector<std::string>> rows_;
};

}  // namespace kelvarn::tool
