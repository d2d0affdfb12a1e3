// Commands of the general group (not written yet).
#include <CLI/CLI.hpp>

#include "tools/kelvarn/commands.h"

namespace kelvarn::tool {

void AddGeneralCommands(CLI::App&) {}

}  // namespace kelvarn::tool
