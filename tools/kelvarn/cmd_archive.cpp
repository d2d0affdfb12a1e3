// Commands of the archive group: `list` (the directory of an archive) and `extract` (the
// bytes of one entry, or of every entry, expanded when stored compressed).
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/dat_directory.h"
#include "archive/dat_entry.h"
#include "platform/output_file.h"
#include "platform/terminal.h"
#include "tools/kelvarn/commands.h"
#include "tools/kelvarn/entry_bytes.h"
#include "tools/kelvarn/entry_types.h"
#include "tools/kelvarn/extract_all.h"
#include "tools/kelvarn/text_table.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

struct ListOptions {
    std::string archive;
    std::string type = "255";
    bool longForm = false;
};

// The longest line: three numbers of up to 5 digits with their tabs, 31 name bytes of up
// to 2 UTF-8 bytes each, the line break.
constexpr size_t kMaxListLine = 3 * 6 + 31 * 2 + 1;

// Writes the decimal digits of number and a tab at out; returns the end. Two digits at a
// time from a table: a list line is mostly its three numbers.
char* ListNumber(char* out, unsigned number) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    const int digits = number < 10      ? 1
                       : number < 100   ? 2
                       : number < 1000  ? 3
                       : number < 10000 ? 4
                                        : 5;
    char* at = out + digits;
    *at = '\t';
    while (number >= 100) {
        at -= 2;
        std::memcpy(at, kPairs + 2 * (number % 100), 2);
        number /= 100;
    }
    if (number >= 10)
        std::memcpy(at - 2, kPairs + 2 * number, 2);
    else
        at[-1] = static_cast<char>('0' + number);
    return out + digits + 1;
}

// Writes TYPE<TAB>STORED<TAB>EXPANDED<TAB> at out; returns the end.
char* ListNumbers(char* out, const DatHeader& header) {
    out = ListNumber(out, header.type);
    out = ListNumber(out, header.storedSize);
    return ListNumber(out, header.expandedSize);
}

// Writes the name's bytes at out as the UTF-8 of the same code points; returns the end.
// An ASCII name, the usual one, is its own UTF-8.
char* ListName(char* out, const DatHeader& header) {
    if (header.asciiName) {
        // All 31 bytes in two moves (the line's room holds them); the name's own count.
        std::memcpy(out, header.name, 16);
        std::memcpy(out + 15, header.name + 15, 16);
        return out + header.nameLength;
    }
    for (int i = 0; i < header.nameLength; ++i) {
        const uint8_t b = header.name[i];
        if (b < 0x80) {
            *out++ = static_cast<char>(b);
        } else {
            *out++ = static_cast<char>(0xC0 | (b >> 6));
            *out++ = static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

// A row of the long form: the type's name beside its number and "stored" in place of the
// expanded size of an entry stored plain.
std::vector<std::string> LongRow(const DatHeader& h) {
    return {std::to_string(h.type), DatTypeName(h.type), std::to_string(h.storedSize),
            h.expandedSize ? std::to_string(h.expandedSize) : "stored",
            ForOutput("-", Utf8FromText(Text(h.name, h.name + h.nameLength)))};
}

// Whether two headers give the same row: a run of equal headers (an archive of zeros is
// one header over and over) is measured and formatted once.
bool SameRow(const DatHeader& a, const DatHeader& b) {
    return a.type == b.type && a.storedSize == b.storedSize && a.expandedSize == b.expandedSize &&
           a.nameLength == b.nameLength && std::memcmp(a.name, b.name, a.nameLength) == 0;
}

// The long form: aligned columns under a heading. Two walks, one to measure the columns
// and one to write the lines in blocks, so nothing is kept however many entries there are.
void LongListing(const std::string& archive, int wanted, OutputFile& out) {
    TextTable table({true, false, true, true, false});
    const std::vector<std::string> heading = {"TYPE", "HOLDS", "STORED", "EXPANDED", "NAME"};
    table.Measure(heading);
    std::optional<DatHeader> last;
    WalkDatDirectory(ArgText(archive), wanted, [&](const DatHeader& h) {
        if (!last || !SameRow(*last, h)) table.Measure(LongRow(h));
        last = h;
        return true;
    });
    std::string text = table.Line(heading), line;
    last.reset();
    WalkDatDirectory(ArgText(archive), wanted, [&](const DatHeader& h) {
        if (!last || !SameRow(*last, h)) line = table.Line(LongRow(h));
        last = h;
        text += line;
        if (text.size() < 64 * 1024) return true;
        const bool written = out.Write(text.data(), text.size());
        text.clear();
        return written;
    });
    out.Write(text.data(), text.size());
}

void RunList(const ListOptions& options) {
    std::optional<int64_t> type = ParseNumber(options.type);
    if (!type || *type < 0 || *type > 255) {
        FailArgument("TYPE must be a number from 0 to 255 (255 lists every entry): " +
                     options.type);
        return;
    }
    if (!CanOpenArchive(options.archive)) return;
    std::string error;
    std::unique_ptr<OutputFile> out = OutputFile::Open("-", error);
    if (!out) {
        FailWrite("-", error);
        return;
    }
    const int wanted = static_cast<int>(*type);
    std::vector<char> buffer(64 * 1024 + kMaxListLine);
    char* const begin = buffer.data();
    char* const flushAt = begin + 64 * 1024;
    char* end = begin;
    const bool walked = OnArchive(options.archive, [&] {
        if (options.longForm) {
            LongListing(options.archive, wanted, *out);
            return;
        }
        // One header at a time into fixed storage, the lines gathered in a buffer that is
        // written out whenever it is nearly full: nothing is kept, however many entries the
        // archive holds. A failed write ends the walk. On a terminal the name's control
        // characters show as \xNN.
        const bool terminal = IsTerminal(StandardStream::Output);
        WalkDatDirectory(ArgText(options.archive), wanted, [&](const DatHeader& header) {
            char* const numbersEnd = ListNumbers(end, header);
            char* const nameEnd = ListName(numbersEnd, header);
            if (terminal) {
                const std::string name =
                    EscapeControls(std::string_view(numbersEnd, size_t(nameEnd - numbersEnd)));
                const std::string shown = std::string(end, numbersEnd) + name + '\n';
                return out->Write(shown.data(), shown.size());
            }
            *nameEnd = '\n';
            end = nameEnd + 1;
            if (end < flushAt) return true;
            const bool written = out->Write(begin, static_cast<size_t>(end - begin));
            end = begin;
            return written;
        });
    });
    // The lines before a damaged header are written too.
    out->Write(begin, static_cast<size_t>(end - begin));
    if (!out->Commit() && walked) FailWrite("-", out->Error());
}

struct ExtractOptions {
    std::string archive;
    std::string name;
    std::string type;
    bool nameGiven = false;  // NAME was given, possibly as "" (the empty name)
    bool typeGiven = false;
    std::string output;
    bool all = false;
    std::string allType;  // --type with --all: only entries of this type
};

// The entry's bytes as the format defines them, with a warning for every byte it had to
// make up: stored bytes past the end of the file (zeros) and a packed stream that ends
// before its expanded size.
void RunExtract(const ExtractOptions& options) {
    if (options.all) {
        if (options.nameGiven || options.typeGiven) {
            FailArgument("extract --all takes no NAME or TYPE (use --type T)");
            return;
        }
        if (options.output.empty()) {
            FailArgument("extract --all needs -o DIR, or -o - for every entry's bytes on stdout");
            return;
        }
        std::optional<int> type;
        if (!options.allType.empty()) {
            std::optional<int64_t> t = NumberArgument(options.allType, "--type", 0, 65535);
            if (!t) return;
            type = static_cast<int>(*t);
        }
        if ((options.output == "-" && !BinaryOutputAllowed(options.output)) ||
            !CanOpenArchive(options.archive))
            return;
        OnArchive(options.archive, [&] {
            if (options.output == "-")
                ExtractAllToStdout(options.archive, type);
            else
                ExtractAll(options.archive, type, options.output);
        });
        return;
    }
    if (!options.nameGiven || !options.typeGiven) {
        FailArgument("extract needs NAME and TYPE, or --all");
        return;
    }
    if (!options.allType.empty()) {
        FailArgument("--type goes with --all; give the entry's type as TYPE");
        return;
    }
    std::optional<int> type = IntArgument(options.type, "TYPE");
    if (!type || !CanOpenArchive(options.archive)) return;
    OnArchive(options.archive, [&] {
        StreamPtr archive = OpenInputStream(ArgText(options.archive));
        if (!archive) return;
        const std::optional<DatEntryPlace> place =
            FindDatEntry(archive, EntryNameArgument(options.name), *type);
        if (!place) {
            archive->Close();
            Fail("no entry " + options.name + " of type " + options.type + " in " +
                 options.archive + EntryTypesNote(options.archive, options.name));
            return;
        }
        DatEntryReader reader;
        const EntryBytes entry = ReadEntryBytes(reader, archive, options.archive, place->dataPos,
                                                place->header, options.name);
        archive->Close();
        // A plain entry of stored size 0 is an empty file, not a missing entry.
        if (entry.ok && BinaryOutputAllowed(options.output))
            WriteOutput(options.output, entry.bytes.data, entry.bytes.size);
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
    listCmd->add_flag("-l,--long", list->longForm,
                      "aligned columns for reading: a heading, the name of each type and "
                      "\"stored\" for entries that are not compressed");
    listCmd->callback([list] { RunList(*list); });

    auto extract = std::make_shared<ExtractOptions>();
    CLI::App* extractCmd = app.add_subcommand(
        "extract",
        "Write the bytes of one entry (expanded when compressed) to a file or stdout; with "
        "--all every entry into a folder, or one after the other to stdout");
    extractCmd->add_option("ARCHIVE", extract->archive, "the DAT archive")->required();
    CLI::Option* nameOption =
        extractCmd->add_option("NAME", extract->name,
                               "entry name (letter case and blanks around it do not matter; "
                               "\"\" is the empty name)");
    CLI::Option* typeOption =
        extractCmd->add_option("TYPE", extract->type, "entry type, e.g. 0 map info, 64 sprite");
    extractCmd->add_option("-o,--output", extract->output,
                           "file to write (only this file is written; default: stdout); with "
                           "--all the folder to write into (made when missing), or - for "
                           "stdout");
    extractCmd->add_flag("--all", extract->all,
                         "every entry, in archive order, as files under safe names in the "
                         "folder of -o, with index.json (name, type, file of each); with -o - "
                         "every entry's bytes one after the other on stdout");
    extractCmd->add_option("--type", extract->allType, "with --all: only entries of this type");
    extractCmd->callback([extract, nameOption, typeOption] {
        extract->nameGiven = nameOption->count() > 0;
        extract->typeGiven = typeOption->count() > 0;
        RunExtract(*extract);
    });
}

}  // namespace kelvarn::tool
