// `kelvarn extract --all`: every entry of an archive, expanded, as files in one folder
// with an index.json.
#pragma once

#include <optional>
#include <string>

namespace kelvarn::tool {

// Walks the archive once and writes each entry (of type only, when given) expanded to
// folder/STEM.bin, STEM made safe from "NAME.TYPE" (see SafeFileStem; twins get -2, -3...),
// then folder/index.json: {"archive": FILE NAME, "entries": [{"name", "type", "file"}...]}
// in archive order, names as `list` prints them. The folder is made when missing; nothing
// is written outside it. Fails (exit status 1, message) when a file cannot be written;
// a stream error from a damaged archive escapes as it does for `extract`.
void ExtractAll(const std::string& archive, std::optional<int> type, const std::string& folder);

}  // namespace kelvarn::tool
