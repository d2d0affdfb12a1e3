// The kelvarn tool's commands in their groups, in the order `kelvarn help` lists them,
// each group with the names of the commands it adds. A command line that names a command
// sets up that command's group alone: building every command's options would take longer
// than many a command's whole work.
#pragma once

#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace kelvarn::tool {

struct CommandGroup {
    void (*add)(CLI::App& app);
    std::vector<std::string_view> names;  // the commands that add() adds, in its order
};

// Every group of this build of the tool.
const std::vector<CommandGroup>& CommandGroups();

// The group whose commands include word, or every group when none does (no command yet,
// an option, `help`, or a word that is no command, whose message names the nearest one).
void AddCommandsFor(CLI::App& app, std::string_view word);

}  // namespace kelvarn::tool
