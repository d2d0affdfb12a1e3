// The command `tiled`: a Tiled project around an export of an archive's working copy
// (ARCHIVE -o DIR), the Tiled extension copied into the user's extensions folder
// (--install-extension), and the two steps the extension runs: a level's map read from
// the working copy (--read) and an edited map stored into it (--store).
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "import/raw_archive.h"
#include "tools/kelvarn/commands.h"
#include "tools/kelvarn/map_file_import.h"
#include "tools/kelvarn/tiled_extension_files.h"
#include "tools/kelvarn/tiled_project.h"
#include "tools/kelvarn/tiled_project_maker.h"
#include "tools/kelvarn/tool_common.h"
#include "tools/kelvarn/tool_files.h"

namespace kelvarn::tool {

namespace {

struct TiledOptions {
    std::string source, output, read, store;
    bool installExtension = false;
};

// The .kvlevel read, with the working copy's path; nullopt after failing.
std::optional<std::pair<KvLevel, std::string>> OpenKvLevel(const std::string& path) {
    const std::optional<std::string> text = ReadText(path);
    if (!text) return std::nullopt;
    std::string error;
    std::optional<KvLevel> level = ParseKvLevel(*text, error);
    if (!level) {
        Fail(path + ": " + error);
        return std::nullopt;
    }
    const std::string copy = WorkingCopyPath(path, *level);
    if (!CanOpenArchive(copy)) return std::nullopt;
    return std::pair{std::move(*level), copy};
}

// --read KVLEVEL -o MAP: the map that the export writes for the level of the working copy,
// a copy that each read makes again (not synced to the disk).
void ReadLevel(const TiledOptions& options) {
    if (options.output.empty()) {
        FailArgument("name the map to write with -o MAP");
        return;
    }
    const auto opened = OpenKvLevel(options.read);
    if (!opened) return;
    // Named references, not a structured binding: the lambda below captures them.
    const auto& level = opened->first;
    const std::string& copy = opened->second;
    OnArchive(copy, [&] {
        if (const std::optional<std::string> map = TiledMapOf(copy, level.level))
            WriteCopyOutput(options.output, map->data(), map->size());
    });
}

// --store KVLEVEL MAP: the map taken into the working copy, written as a new file renamed
// over it; a map that changes nothing leaves the file as it is.
void StoreLevel(const TiledOptions& options) {
    if (options.source.empty()) {
        FailArgument("name the edited map: kelvarn tiled --store KVLEVEL MAP");
        return;
    }
    const auto opened = OpenKvLevel(options.store);
    if (!opened) return;
    // Named references, not a structured binding: a lambda below captures them.
    const auto& level = opened->first;
    const std::string& copy = opened->second;
    const std::optional<Bytes> bytes = ReadWholeFile(copy);
    if (!bytes) {
        Fail("cannot read archive " + copy);
        return;
    }
    OnArchive(copy, [&] {
        const RawArchive archive = SplitArchive(*bytes);
        const std::optional<LevelImport> imported =
            ImportMapFile(options.source, *bytes, archive, level.level);
        if (!imported) return;
        if (!imported->contents.empty()) {
            const Bytes stored = ReplaceEntries(archive, imported->contents);
            if (!WriteOutput(copy, stored.data(), stored.size())) return;
        }
        const std::string line = DisplayUtf8(level.level) + ": " +
                                 Plural(imported->changedCells, "cell", "cells") + " and " +
                                 Plural(imported->changedActors, "actor", "actors") +
                                 " changed in " + copy + "\n";
        WriteOutput("-", line.data(), line.size());
    });
}

void RunTiled(const TiledOptions& options) {
    const int modes = options.installExtension + !options.read.empty() + !options.store.empty();
    if (modes > 1) {
        FailArgument("--install-extension, --read and --store go one at a time");
        return;
    }
    if (options.installExtension) return InstallExtension();
    if (!options.read.empty()) return ReadLevel(options);
    if (!options.store.empty()) return StoreLevel(options);
    if (options.source.empty()) {
        FailArgument("name the archive: kelvarn tiled ARCHIVE -o DIR");
        return;
    }
    TiledProjectMaker(options.source, options.output).Make();
}

}  // namespace

void AddTiledCommands(CLI::App& app) {
    auto options = std::make_shared<TiledOptions>();
    CLI::App* cmd = app.add_subcommand(
        "tiled",
        "Make a Tiled project for an archive: its export, a working copy the Kelvarn extension "
        "of Tiled reads and saves levels in, and a .kvlevel file per level");
    cmd->add_option("ARCHIVE", options->source,
                    "the DAT archive (only read; with --store: the edited map)");
    cmd->add_option("-o,--output", options->output,
                    "the project's folder (made when missing); with --read: the map to write");
    cmd->add_flag("--install-extension", options->installExtension,
                  "copy the Kelvarn extension into the user's Tiled extensions folder");
    cmd->add_option("--read", options->read,
                    "write the map of the level that this .kvlevel names, from its working copy");
    cmd->add_option("--store", options->store,
                    "store the edited map into the working copy of this .kvlevel");
    cmd->footer(
        "DIR gets what `kelvarn export` writes, made from DIR/NAME (the working copy of "
        "ARCHIVE, made on the first run and never overwritten by this command: a later run "
        "refreshes the maps from it), DIR/STEM.tiled-project with the extension in "
        "DIR/extensions/, and levels/STEM.kvlevel beside each map, which Tiled opens and "
        "saves through the extension. index.json names the working copy (workingCopy) and "
        "each level's .kvlevel (kvlevel). --store refuses a map that import-level refuses, "
        "with its message, and leaves the working copy as it is; the original archive is "
        "never written. Exit status 1 when something cannot be read, made or stored.");
    cmd->callback([options] { RunTiled(*options); });
}

}  // namespace kelvarn::tool
