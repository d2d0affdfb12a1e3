// Commands of the archive group: `list` (the directory of an archive) and `extract` (the
// bytes of one entry, expanded when it is stored compressed).
#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "archive/dat_directory.h"
#include "archive/dat_entry.h"
#include "tools/kelvarn/commands.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

struct ListOptions {
    std::string archive;
    std::string type = "255";
};

void RunList(const ListOptions& options) {
    std::optional<int64_t> type = ParseNumber(options.type);
    if (!type || *type < 0 || *type > 255) {
        Fail("TYPE must be a number from 0 to 255 (255 lists every entry): " + options.type);
        return;
    }
    if (!CanOpenArchive(options.archive)) return;
    std::vector<DatFileEntryPtr> entries =
        ReadDatDirectory(ArgText(options.archive), static_cast<int>(*type));
    std::string lines;
    for (const DatFileEntryPtr& e : entries) {
        lines += std::to_string(e->FType) + '\t' + std::to_string(e->FFileSize) + '\t' +
                 std::to_string(e->FDecompressedSize) + '\t' +
                 ForOutput("-", Utf8FromText(e->FFileName)) + '\n';
    }
    WriteOutput("-", lines.data(), lines.size());
}

struct ExtractOptions {
    std::string archive;
    std::string name;
    std::string type;
    std::string output;
};

void RunExtract(const ExtractOptions& options) {
    std::optional<int> type = IntArgument(options.type, "TYPE");
    if (!type || !CanOpenArchive(options.archive)) return;
    MemoryStreamPtr entry =
        OpenDatEntry(ArgText(options.archive), EntryNameArgument(options.name), *type);
    if (!entry) {
        Fail("no entry " + options.name + " of type " + options.type + " in " + options.archive);
        return;
    }
    WriteOutput(options.output, entry->Data(), static_cast<size_t>(entry->Size()));
    entry->Close();
}

}  // namespace

void AddArchiveCommands(CLI::App& app) {
    auto list = std::make_shared<ListOptions>();
    CLI::App* listCmd = app.add_subcommand(
        "list", "List the entries of an archive: TYPE<TAB>STORED<TAB>EXPANDED<TAB>NAME per line");
    listCmd->add_option("ARCHIVE", list->archive, "the DAT archive")->required();
    listCmd->add_option("TYPE", list->type, "entry type to list, 0-255; 255 lists every entry")
        ->capture_default_str();
    listCmd->callback([list] { RunList(*list); });

    auto extract = std::make_shared<ExtractOptions>();
    CLI::App* extractCmd = app.add_subcommand(
        "extract", "Write the bytes of one entry (expanded when compressed) to a file or stdout");
    extractCmd->add_option("ARCHIVE", extract->archive, "the DAT archive")->required();
    extractCmd
        ->add_option("NAME", extract->name,
                     "entry name (letter case and blanks around it "
                     "do not matter)")
        ->required();
    extractCmd->add_option("TYPE", extract->type, "entry type, e.g. 0 map info, 64 sprite")
        ->required();
    extractCmd->add_option("-o,--output", extract->output,
                           "file to write (only this file is written; default: stdout)");
    extractCmd->callback([extract] { RunExtract(*extract); });
}

}  // namespace kelvarn::tool
