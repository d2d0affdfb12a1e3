// The Kelvarn extension of Tiled as the tool hands it out: its file in the programs' data
// folders, copied into the user's Tiled, and the tool's own path that projects record.
#pragma once

#include <optional>
#include <string>

namespace kelvarn::tool {

// tiled-extension/kelvarn.js in the data folders; fails when it is in none.
std::optional<std::string> ExtensionSource();
// Copies the extension into the user's Tiled extensions folder (on Windows
// %LOCALAPPDATA%\Tiled\extensions, elsewhere ${XDG_CONFIG_HOME:-$HOME/.config}/tiled/
// extensions), under kelvarn/, and prints where; fails with the reason.
void InstallExtension();
// The path of this tool (kelvarn, kelvarn.exe on Windows); empty when unknown.
std::string ToolPath();

}  // namespace kelvarn::tool
