// The command `tiled`: a Tiled project around an export of an archive's working copy
// (ARCHIVE -o DIR), the Tiled extension copied into the user's extensions folder
// (--install-extension), and the two steps the extension runs: a level's map read from
// the working copy (--read) and an edited map stored into it (--store).
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#ifdef __linux__
#include <unistd.h>
#endif

#include "archive/dat_directory.h"
#include "archive/dat_entry.h"
#include "export/archive_exporter.h"
#include "import/raw_archive.h"
#include "platform/data_files.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "tiled/export_catalogue.h"
#include "tiled/tmx_reader.h"
#include "tiled/tmx_writer.h"
#include "tools/kelvarn/commands.h"
#include "tools/kelvarn/map_file_import.h"
#include "tools/kelvarn/tiled_project.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

struct TiledOptions {
    std::string source, output, read, store;
    bool installExtension = false;
};

#ifdef _WIN32
constexpr const char* kToolFile = "kelvarn.exe";
constexpr char kSeparator = '\\';
#else
constexpr const char* kToolFile = "kelvarn";
constexpr char kSeparator = '/';
#endif

std::string Joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    return folder + (last == '/' || last == '\\' ? "" : "/") + name;
}

// Makes the folder and those above it; false after failing with the reason.
bool MakeFolders(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/' && path[i] != '\\') continue;
        const std::string prefix = path.substr(0, i);
        if (prefix.empty() || prefix.back() == ':') continue;
        if (const int error = MakeFolder(prefix)) {
            Fail("cannot make the folder " + prefix + ": " + std::strerror(error));
            return false;
        }
    }
    return true;
}

std::optional<std::string> ReadText(const std::string& path) {
    if (!CanOpenInput(path)) return std::nullopt;
    const std::optional<Bytes> bytes = ReadWholeFile(path);
    if (!bytes) {
        Fail("cannot read " + path);
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

// The extension's file in the data folders; fails when it is in none.
std::optional<std::string> ExtensionSource() {
    const std::string name = std::string("tiled-extension/") + kExtensionFile;
    const Text path = FindDataFile(TextFromBytes(name));
    if (path.empty()) {
        Fail("no " + name + " beside the tool or in its share/kelvarn folder");
        return std::nullopt;
    }
    return BytesFromText(path);
}

bool CopyFile(const std::string& from, const std::string& to) {
    const std::optional<std::string> bytes = ReadText(from);
    return bytes && WriteOutput(to, bytes->data(), bytes->size());
}

// Tiled's extensions folder of the user: on Windows %LOCALAPPDATA%\Tiled\extensions,
// elsewhere ${XDG_CONFIG_HOME:-$HOME/.config}/tiled/extensions.
std::optional<std::string> UserExtensionsFolder() {
#ifdef _WIN32
    const char* local = std::getenv("LOCALAPPDATA");
    if (local && *local) return std::string(local) + "\\Tiled\\extensions";
    Fail("LOCALAPPDATA is not set: no Tiled extensions folder to install into");
#else
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/') return std::string(config) + "/tiled/extensions";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.config/tiled/extensions";
    Fail("neither XDG_CONFIG_HOME nor HOME is set: no Tiled extensions folder to install into");
#endif
    return std::nullopt;
}

void InstallExtension() {
    const std::optional<std::string> source = ExtensionSource();
    if (!source) return;
    const std::optional<std::string> folder = UserExtensionsFolder();
    if (!folder) return;
    const std::string target = *folder + kSeparator + "kelvarn";
    if (!MakeFolders(target)) return;
    const std::string file = target + kSeparator + kExtensionFile;
    if (!CopyFile(*source, file)) return;
    const std::string line = "installed the Kelvarn extension as " + file + "\n";
    WriteOutput("-", line.data(), line.size());
}

// A new folder under the system's temporary folder, removed with its contents at the end.
// On Linux it lies in the memory file system /dev/shm when there is one: what is written
// there is thrown away, so the syncs of its files need not wait for a disk.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
#ifdef __linux__
        if (FolderState("/dev/shm") == 0 && ::access("/dev/shm", W_OK) == 0) base = "/dev/shm";
#endif
        std::random_device random;
        for (int attempt = 0; attempt < 100 && !ec && path_.empty(); ++attempt) {
            std::filesystem::path candidate = base / ("kelvarn-tiled-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate, ec)) path_ = candidate;
        }
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool Made() const {
        return !path_.empty();
    }
    std::string Path() const {
        const std::u8string text = path_.u8string();
        return std::string(text.begin(), text.end());
    }

private:
    std::filesystem::path path_;
};

// Exports into output (without the whole-level pictures for the maps alone); false after
// failing with the export's error.
bool Export(const std::string& archive, const std::string& output, std::vector<Text> levels,
            bool pictures = true) {
    ExportRequest request;
    request.archive = archive;
    request.output = output;
    request.levels = std::move(levels);
    request.jobs = 1;
    request.flagDigits = LoadToolFlagDigits();
    request.actorTypes = true;
    request.pictures = pictures;
    const ExportResult result = ExportArchive(request);
    if (result.error) Fail(*result.error);
    return !result.error;
}

std::string ToolPath() {
    const std::string folder = BytesFromText(ExecutableDirectory());
    return folder.empty() ? std::string() : Joined(folder, kToolFile);
}

// DIR/templates/ACTORTYPE.tx for each template and DIR/objecttypes.xml; false after failing.
bool WriteActorTemplates(const std::string& project, const std::vector<TiledObject>& templates) {
    const std::string folder = Joined(project, kTemplatesFolder);
    if (!MakeFolders(folder)) return false;
    for (const TiledObject& object : templates) {
        const std::optional<TiledTilesetRef> tileset =
            object.gid != 0 ? std::optional(TemplateSpriteTileset()) : std::nullopt;
        const std::string text = TemplateText(object, tileset);
        if (!WriteOutput(Joined(folder, object.type + ".tx"), text.data(), text.size()))
            return false;
    }
    const std::string types = ObjectTypesText(templates);
    return WriteOutput(Joined(project, kObjectTypesFile), types.data(), types.size());
}

// ARCHIVE -o DIR: the working copy DIR/NAME made once, then the export of the working copy,
// a .kvlevel beside each map, the project file, the extension and the index's additions.
void MakeProject(const TiledOptions& options) {
    if (options.output.empty()) {
        Fail("name the project's folder with -o DIR");
        return;
    }
    if (!CanOpenArchive(options.source)) return;
    const std::string name = options.source.substr(FileNameStart(options.source));
    const std::string copy = Joined(options.output, name);
    if (!MakeFolders(options.output)) return;
    const bool fresh = IsOtherThanRegularFile(copy) ? false : !std::filesystem::exists(copy);
    if (IsOtherThanRegularFile(copy)) {
        Fail(copy + " is not a file; the working copy cannot be made there");
        return;
    }
    if (fresh && !CopyFile(options.source, copy)) return;
    if (!OnArchive(copy, [&] {
            if (!Export(copy, options.output, {})) return;
            const std::optional<std::string> source = ExtensionSource();
            if (!source) return;
            const std::string extensions = Joined(options.output, kExtensionsFolder);
            if (!MakeFolders(extensions) || !CopyFile(*source, Joined(extensions, kExtensionFile)))
                return;

            const ExportCatalogue catalogue =
                CatalogueOf(ReadDatDirectory(TextFromBytes(copy), 255));
            const std::string indexPath = Joined(options.output, "index.json");
            const std::optional<std::string> index = ReadText(indexPath);
            if (!index) return;
            std::vector<std::string> kvlevels;
            std::vector<TiledMap> maps;
            for (const CatalogueEntry& level : catalogue.levels) {
                const std::string stem = std::string(kLevelsFolder) + "/" + level.stem;
                const std::string tmx = Joined(options.output, stem + ".tmx");
                if (!std::filesystem::exists(tmx)) {
                    kvlevels.emplace_back();
                    continue;
                }
                const std::optional<std::string> tmxText = ReadText(tmx);
                if (!tmxText) return;
                if (std::optional<TiledMap> map = ReadTmx(*tmxText).map)
                    maps.push_back(std::move(*map));
                const std::string text = KvLevelText({"../" + name, level.name, ToolPath()});
                if (!WriteOutput(Joined(options.output, stem + ".kvlevel"), text.data(),
                                 text.size()))
                    return;
                kvlevels.push_back(stem + ".kvlevel");
            }
            const std::optional<std::string> projectIndex =
                ProjectIndexText(*index, name, kvlevels);
            if (!projectIndex) {
                Fail(indexPath + " is not the export's index");
                return;
            }
            if (!WriteOutput(indexPath, projectIndex->data(), projectIndex->size())) return;
            const std::string stem = name.substr(0, std::min(name.rfind('.'), name.size()));
            const std::string project = Joined(options.output, stem + ".tiled-project");
            const std::vector<TiledObject> templates = ActorTemplateObjects(maps);
            if (!WriteActorTemplates(options.output, templates)) return;
            const std::string projectText = ProjectFileText(templates);
            if (!WriteOutput(project, projectText.data(), projectText.size())) return;
            const std::string line = std::string(fresh ? "made the working copy "
                                                       : "maps refreshed from the working copy ") +
                                     copy + "; open " + project + " in Tiled\n";
            WriteOutput("-", line.data(), line.size());
        }))
        return;
}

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

// --read KVLEVEL -o MAP: the map that the export writes for the level of the working copy.
void ReadLevel(const TiledOptions& options) {
    if (options.output.empty()) {
        Fail("name the map to write with -o MAP");
        return;
    }
    const auto opened = OpenKvLevel(options.read);
    if (!opened) return;
    const auto& [level, copy] = *opened;
    ScratchFolder scratch;
    if (!scratch.Made()) {
        Fail("cannot make a temporary folder");
        return;
    }
    OnArchive(copy, [&] {
        if (!Export(copy, scratch.Path(), {level.level}, false)) return;
        const ExportCatalogue catalogue = CatalogueOf(ReadDatDirectory(TextFromBytes(copy), 255));
        for (const CatalogueEntry& entry : catalogue.levels)
            if (DatEntryKey(entry.name) == DatEntryKey(level.level)) {
                const std::string map =
                    Joined(scratch.Path(), std::string(kLevelsFolder) + "/" + entry.stem + ".tmx");
                if (!std::filesystem::exists(map)) {
                    Fail("level " + DisplayUtf8(level.level) + " of " + copy + " has no map");
                    return;
                }
                CopyFile(map, options.output);
                return;
            }
    });
}

std::string Plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// --store KVLEVEL MAP: the map taken into the working copy, written as a new file renamed
// over it; a map that changes nothing leaves the file as it is.
void StoreLevel(const TiledOptions& options) {
    if (options.source.empty()) {
        Fail("name the edited map: kelvarn tiled --store KVLEVEL MAP");
        return;
    }
    const auto opened = OpenKvLevel(options.store);
    if (!opened) return;
    const auto& [level, copy] = *opened;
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
        Fail("--install-extension, --read and --store go one at a time");
        return;
    }
    if (options.installExtension) return InstallExtension();
    if (!options.read.empty()) return ReadLevel(options);
    if (!options.store.empty()) return StoreLevel(options);
    if (options.source.empty()) {
        Fail("name the archive: kelvarn tiled ARCHIVE -o DIR");
        return;
    }
    MakeProject(options);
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
