// Commands of the archive group: `list` (the directory of an archive) and `extract` (the
// bytes of one entry, expanded when it is stored compressed).
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "archive/dat_directory.h"
#include "archive/dat_entry.h"
#include "platform/output_file.h"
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
    std::string error;
    std::unique_ptr<OutputFile> out = OutputFile::Open("-", error);
    if (!out) {
        FailWrite("-", error);
        return;
    }
    // Each line is written as the walk meets its entry: nothing is kept, however many
    // entries the archive holds. A failed write ends the walk.
    const bool walked = OnArchive(options.archive, [&] {
        WalkDatDirectory(ArgText(options.archive), int(*type), [&](const TDatFileEntry& e) {
            const std::string line = std::to_string(e.FType) + '\t' + std::to_string(e.FFileSize) +
                                     '\t' + std::to_string(e.FDecompressedSize) + '\t' +
                                     ForOutput("-", Utf8FromText(e.FFileName)) + '\n';
            return out->Write(line.data(), line.size());
        });
    });
    if (!out->Commit() && walked) FailWrite("-", out->Error());
}

struct ExtractOptions {
    std::string archive;
    std::string name;
    std::string type;
    std::string output;
};

// The entry's bytes as the format defines them, with a warning for every byte it had to
// make up: stored bytes past the end of the file (zeros) and a packed stream that ends
// before its expanded size.
void RunExtract(const ExtractOptions& options) {
    std::optional<int> type = IntArgument(options.type, "TYPE");
    if (!type || !CanOpenArchive(options.archive)) return;
    const std::string label = options.name + " of type " + options.type;
    OnArchive(options.archive, [&] {
        StreamPtr archive = OpenInputStream(ArgText(options.archive));
        if (!archive) return;
        const std::optional<DatEntryPlace> place =
            FindDatEntry(archive, EntryNameArgument(options.name), *type);
        if (!place) {
            archive->Close();
            Fail("no entry " + options.name + " of type " + options.type + " in " +
                 options.archive);
            return;
        }
        const TDatFileEntry& header = place->header;
        const int64_t missing =
            std::max<int64_t>(0, int64_t(place->dataPos) + header.FFileSize - archive->Size());
        MemoryStreamPtr entry;
        try {
            entry = ExtractDatEntry(archive, place->dataPos, header);
        } catch (const TStreamWriteException&) {
            // The expansion found no room: more than 256 bytes past the declared size.
            archive->Close();
            FailDamaged(options.archive,
                        "entry " + options.name + " expands beyond its declared size");
            return;
        }
        archive->Close();
        if (missing > 0)
            Warn("entry " + label + ": " + std::to_string(missing) + " of its " +
                 std::to_string(header.FFileSize) +
                 " stored bytes lie past the end of the archive; they read as zeros");
        if (header.FDecompressedSize != 0 && entry->Size() < header.FDecompressedSize)
            Warn("entry " + label + ": its packed data ends after " +
                 std::to_string(entry->Size()) + " of its " +
                 std::to_string(header.FDecompressedSize) + " bytes; only those are written");
        // A plain entry of stored size 0 is an empty file, not a missing entry.
        if (entry)
            WriteOutput(options.output, entry->Data(), static_cast<size_t>(entry->Size()));
        else
            WriteOutput(options.output, "", 0);
    });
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
