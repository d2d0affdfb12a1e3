// Help texts wrapped to a width of columns.
#pragma once

#include <cstddef>
#include <string>

namespace kelvarn::tool {

// The text with every line longer than width broken between words. A line of an option
// or a command (two blanks, the name, the description from column) goes on under its
// description; any other line under its own indentation. A word longer than the room
// stays whole on a line of its own.
std::string WrapHelp(const std::string& text, size_t width, size_t column);

// The width the help is wrapped to: that of the terminal standard output is, else 80.
size_t HelpWidth();

}  // namespace kelvarn::tool
