// `kelvarn extract --all`: every entry of an archive, expanded, as files in one folder
// with an index.json, or as one stream on standard output.
#pragma once

#include <optional>
#include <string>

namespace kelvarn::tool {

// Walks the archive once and writes each entry (of type only, when given) expanded to
// folder/STEM.bin, STEM made safe from "NAME.TYPE" (see SafeFileStem; twins get -2, -3...),
// then folder/index.json: {"archive": FILE NAME, "entries": [{"name", "type", "file"}...]}
// in archive order, names as `list` prints them. The folder is made when missing; nothing
// is written outside it. Warns about made-up bytes as `extract` does. Fails (exit status
// 1, "cannot write FILE: REASON") when a file cannot be written; an entry that expands
// beyond its declared size fails as in `extract` (status 255); a broken chain of headers
// raises TDatDamageException after the entries before it were written. No index.json
// is written after a failure.
void ExtractAll(const std::string& archive, std::optional<int> type, const std::string& folder);

// Walks the archive once and writes each entry's expanded bytes (of type only, when
// given) to standard output, one after the other in archive order, with nothing between
// them: an entry that expands to nothing adds nothing. Fails (exit status 1, message)
// when standard output refuses bytes; a stream error from a damaged archive escapes as
// it does for `extract`.
void ExtractAllToStdout(const std::string& archive, std::optional<int> type);

}  // namespace kelvarn::tool
