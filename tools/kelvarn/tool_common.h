// Helpers shared by the commands of the kelvarn tool: the exit status, argument texts,
// numbers, and writing results.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "archive/text.h"

namespace kelvarn::tool {

// The status main returns: 0 unless a command set another.
int& ExitStatus();
// Prints "kelvarn: MESSAGE" on standard error and sets the exit status to 1.
void Fail(const std::string& message);

// A command-line argument as a text (its bytes as characters, like paths).
inline Text ArgText(const std::string& arg) { return TextFromBytes(arg); }

// A decimal or 0x-hexadecimal integer (optionally negative); nullopt when it is not one.
std::optional<int64_t> ParseNumber(std::string_view text);

// Writes bytes to the file, or to standard output when path is empty or "-".
// False (with a message) when the file cannot be written.
bool WriteOutput(const std::string& path, const void* data, size_t size);

}  // namespace kelvarn::tool
