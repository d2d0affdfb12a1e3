// Commands of the view group (not written yet).
#include <CLI/CLI.hpp>

#include "tools/kelvarn/commands.h"

namespace kelvarn::tool {

void AddViewCommands(CLI::App&) {}

}  // namespace kelvarn::tool
