// Commands of the render group (not written yet).
#include <CLI/CLI.hpp>

#include "tools/kelvarn/commands.h"

namespace kelvarn::tool {

void AddRenderCommands(CLI::App&) {}

}  // namespace kelvarn::tool
