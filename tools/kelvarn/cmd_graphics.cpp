// Commands of the graphics group (not written yet).
#include <CLI/CLI.hpp>

#include "tools/kelvarn/commands.h"

namespace kelvarn::tool {

void AddGraphicsCommands(CLI::App&) {}

}  // namespace kelvarn::tool
