// `kelvarn extract --all`: one walk over the archive's headers, each entry written as it
// is reached.
#include "tools/kelvarn/extract_all.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "archive/dat_directory.h"
#include "archive/dat_entry.h"
#include "archive/text_format.h"
#include "export/file_system.h"
#include "export/safe_names.h"
#include "platform/process.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

using Json = nlohmann::ordered_json;

// Writes size bytes to path as a new file: a file of that name goes first, so that a link
// in its place is never followed out of the folder (and no old contents need writing
// back). On failure removes what was written and fails with a message.
bool WriteEntryFile(const std::string& path, const uint8_t* data, size_t size) {
    RemoveFile(path);
    std::FILE* f = OpenStdioFile(ArgText(path), "wbx");
    if (!f) {
        Fail("cannot write " + path);
        return false;
    }
    // Written in one piece: no stdio buffer in between.
    std::setvbuf(f, nullptr, _IONBF, 0);
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        RemoveFile(path);
        Fail("cannot write " + path);
    }
    return ok;
}

}  // namespace

void ExtractAll(const std::string& archive, std::optional<int> type, const std::string& folder) {
    const std::filesystem::path where = FileSystemPath(ArgText(folder));
    std::error_code error;
    std::filesystem::create_directories(where, error);
    if (!std::filesystem::is_directory(where, error)) {
        Fail("cannot make the folder " + folder);
        return;
    }
    StreamPtr stream = OpenInputStream(ArgText(archive));
    if (!stream) {
        Fail("cannot open archive " + archive);
        return;
    }
    SafeNameSet names;
    names.Reserve("index");
    Json entries = Json::array();
    const std::string prefix = folder + "/";
    DatEntryReader reader;
    while (stream->Eof() == 0) {
        DatFileEntryPtr entry = ReadDatEntryHeader(stream);
        if (!type || entry->FType == *type) {
            const DatEntryReader::Bytes data = reader.Extract(stream, stream->Pos(), *entry);
            const std::string file =
                names.Claim(entry->FFileName + u"." + TextFromBytes(std::to_string(entry->FType))) +
                ".bin";
            if (!WriteEntryFile(prefix + file, data.data, data.size)) break;
            entries.push_back(
                {{"name", Utf8FromText(entry->FFileName)}, {"type", entry->FType}, {"file", file}});
        }
        SkipDatEntryData(stream, *entry);
    }
    stream->Close();
    if (ExitStatus() != 0) return;
    Json index;
    index["archive"] =
        BytesFromText(TextFromFileSystemPath(FileSystemPath(ArgText(archive)).filename()));
    index["entries"] = std::move(entries);
    const std::string text = index.dump(1) + "\n";
    WriteEntryFile(prefix + "index.json", reinterpret_cast<const uint8_t*>(text.data()),
                   text.size());
}

void ExtractAllToStdout(const std::string& archive, std::optional<int> type) {
    StreamPtr stream = OpenInputStream(ArgText(archive));
    if (!stream) {
        Fail("cannot open archive " + archive);
        return;
    }
    // Each entry goes out in one write: no stdio buffer in between.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    DatEntryReader reader;
    bool ok = true;
    while (ok && stream->Eof() == 0) {
        DatFileEntryPtr entry = ReadDatEntryHeader(stream);
        if (!type || entry->FType == *type) {
            const DatEntryReader::Bytes data = reader.Extract(stream, stream->Pos(), *entry);
            ok = data.size == 0 || std::fwrite(data.data, 1, data.size, stdout) == data.size;
        }
        SkipDatEntryData(stream, *entry);
    }
    stream->Close();
    if (!ok || std::fflush(stdout) != 0) Fail("cannot write standard output");
}

}  // namespace kelvarn::tool
