// The tool sets up only the group of the command it is given: each group must add exactly
// the commands it names, or a command line naming one of them would find no such command.
#include "tools/kelvarn/command_groups.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <string>
#include <vector>

namespace kelvarn::tool {
namespace {

TEST(CommandGroups, EachAddsTheCommandsItNamesAndNoCommandIsInTwo) {
    std::vector<std::string> seen;
    for (const CommandGroup& group : CommandGroups()) {
        CLI::App app;
        group.add(app);
        std::vector<std::string> added;
        for (const CLI::App* command : app.get_subcommands({})) added.push_back(command->get_name());
        const std::vector<std::string> named(group.names.begin(), group.names.end());
        EXPECT_EQ(added, named);
        for (const std::string& name : named) {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), name), 0) << name;
            seen.push_back(name);
        }
    }
}

}  // namespace
}  // namespace kelvarn::tool
