// Commands of the level group (not written yet).
#include <CLI/CLI.hpp>

#include "tools/kelvarn/commands.h"

namespace kelvarn::tool {

void AddLevelCommands(CLI::App&) {}

}  // namespace kelvarn::tool
