// Commands of the archive group (not written yet).
#include <CLI/CLI.hpp>

#include "tools/kelvarn/commands.h"

namespace kelvarn::tool {

void AddArchiveCommands(CLI::App&) {}

}  // namespace kelvarn::tool
