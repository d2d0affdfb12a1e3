// The file steps of the tool's commands that make folders of files: paths joined, folders
// made with those above them, whole files read and copied. Each fails with the reason.
#pragma once

#include <optional>
#include <string>

namespace kelvarn::tool {

// folder and name with one separator between them (name alone for no folder).
std::string Joined(const std::string& folder, const std::string& name);
// Makes the folder and those above it; false after failing with the reason.
bool MakeFolders(const std::string& path);
// The whole file; nullopt after failing with "cannot open PATH" or "cannot read PATH".
std::optional<std::string> ReadText(const std::string& path);
// The file's bytes written to another as an OutputFile; false after failing.
bool CopyWholeFile(const std::string& from, const std::string& to);

}  // namespace kelvarn::tool
