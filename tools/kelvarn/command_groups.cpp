/*
 * Ties each command word to the function that registers it, through a fixed table searched from
 * front to back. The word must equal a listed name exactly; a prefix such as "lev" matches nothing
 * and sets up all groups.
 */
#include "tools/kelvarn/command_groups.h"

#include <algorithm>

#include "tools/kelvarn/commands.h"

namespace kelvarn::tool {

const std::vector<CommandGroup>& CommandGroups() {
    // These names are kept by hand beside the add functions. A name under the wrong group would
    // leave its command unregistered; one left out only costs the time of building every group.
    static const std::vector<CommandGroup> groups{
        {AddArchiveCommands, {"list", "extract"}},
        {AddInfoCommands, {"info"}},
        {AddGraphicsCommands, {"tileset", "sprite"}},
        {AddLevelCommands, {"level"}},
        {AddRenderCommands, {"render"}},
        {AddInspectCommands, {"inspect"}},
        {AddViewCommands, {"view"}},
        {AddExportCommands, {"export"}},
        {AddImportCommands, {"diff", "import-level", "import-tileset", "import-sprite"}},
        {AddTiledCommands, {"tiled"}},
        {AddCheckCommands, {"check"}},
        {AddGeneralCommands, {"rle", "rleb", "rlew", "planar", "pic", "pics", "rle-picture"}},
    };
    return groups;
}

void AddCommandsFor(CLI::App& app, std::string_view word) {
    for (const CommandGroup& group : CommandGroups()) {
        if (std::find(group.names.begin(), group.names.end(), word) != group.names.end()) {
            group.add(app);
            return;
        }
    }
    for (const CommandGroup& group : CommandGroups()) group.add(app);
}

}  // namespace kelvarn::tool
