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

// An entry or level name as typed: its UTF-8 decoded when it is valid UTF-8 (so that the
// names the tool prints can be given back as they are), otherwise its bytes as characters.
inline Text EntryNameArgument(const std::string& arg) {
    Text decoded = TextFromUtf8(arg);
    return Utf8FromText(decoded) == arg ? decoded : ArgText(arg);
}

// A decimal or 0x-hexadecimal integer (optionally negative); nullopt when it is not one.
std::optional<int64_t> ParseNumber(std::string_view text);

// Writes bytes to the file, or to standard output when path is empty or "-".
// False (with a message) when the file cannot be written.
bool WriteOutput(const std::string& path, const void* data, size_t size);

}  // namespace kelvarn::tool
