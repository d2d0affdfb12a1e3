// The groups of commands of the kelvarn tool; each group lives in its own file and
// adds its subcommands to the application.
#pragma once

namespace CLI {
class App;
}

namespace kelvarn::tool {

void AddArchiveCommands(CLI::App& app);   // list, extract
void AddInfoCommands(CLI::App& app);      // info
void AddGraphicsCommands(CLI::App& app);  // tileset, sprite
void AddLevelCommands(CLI::App& app);     // level
void AddRenderCommands(CLI::App& app);    // render
void AddInspectCommands(CLI::App& app);   // inspect
void AddViewCommands(CLI::App& app);      // view
void AddExportCommands(CLI::App& app);    // export
void AddGeneralCommands(CLI::App& app);   // rle, rleb, rlew, planar, pic, pics, rle-picture
void AddImportCommands(CLI::App& app);    // diff, import-level, import-tileset, import-sprite
void AddTiledCommands(CLI::App& app);     // tiled
void AddCheckCommands(CLI::App& app);     // check

}  // namespace kelvarn::tool
