// `kelvarn extract --all`: one walk over the archive's headers, each entry written as it
// is reached.
#include "tools/kelvarn/extract_all.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "archive/dat_directory.h"
#include "archive/dat_entry.h"
#include "archive/safe_names.h"
#include "archive/text_format.h"
#include "platform/output_batch.h"
#include "platform/output_file.h"
#include "platform/process.h"
#include "platform/temporary_files.h"
#include "tools/kelvarn/entry_bytes.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

using Json = nlohmann::ordered_json;

// The files of the folder, each made new in the way of WriteOutput that takes the place of
// whatever has the name (a file, a link, a device, a pipe), so that nothing outside the
// folder is ever opened or written. They go through one OutputBatch: synced to the disk
// together, then renamed in the order written. A failure is reported (FailWrite) after the
// files before it have taken their names, as if each had been written whole in turn; the
// files still pending when it is dropped (after a failure, or as a damaged header's
// exception passes) are complete and take their names too.
class FolderFiles {
public:
    FolderFiles() = default;
    FolderFiles(const FolderFiles&) = delete;
    FolderFiles& operator=(const FolderFiles&) = delete;
    ~FolderFiles() { Publish(); }

    bool Write(const std::string& path, const uint8_t* data, size_t size) {
        std::string error;
        std::unique_ptr<OutputFile> out = OutputFile::Open(path, error, OutputFile::Link::Replace);
        if (out && out->Write(data, size)) return Reported(batch_.Add(std::move(out), path));
        if (!Publish()) return false;
        FailWrite(path, out ? out->Error() : error);
        return false;
    }
    bool Publish() { return Reported(batch_.Publish()); }

private:
    static bool Reported(const std::optional<OutputBatch::Failure>& failure) {
        if (failure) FailWrite(failure->name, failure->reason);
        return !failure;
    }
    OutputBatch batch_;
};

// Hands every entry of the type (or every entry) with its expanded bytes to visit, in
// archive order, until visit returns false or an entry's bytes cannot be read (which is
// reported); the stream is closed at the end.
template <class Visit>
void VisitEntries(StreamPtr& stream, const std::string& archive, std::optional<int> type,
                  Visit visit) {
    struct CloseAtEnd {
        StreamPtr& stream;
        ~CloseAtEnd() { stream->Close(); }
    } closer{stream};
    DatWalk walk(stream);
    DatEntryReader reader;
    while (DatFileEntryPtr entry = walk.NextEntry()) {
        if (type && entry->FType != *type) continue;
        const std::string name = Utf8FromText(entry->FFileName);
        const EntryBytes data =
            ReadEntryBytes(reader, stream, archive, walk.DataPos(), *entry, name);
        if (!data.ok || !visit(*entry, name, data.bytes)) return;
    }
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
    RemoveStaleTemporaryFiles(folder);
    StreamPtr stream = OpenInputStream(ArgText(archive));
    if (!stream) {
        Fail("cannot open archive " + archive);
        return;
    }
    SafeNameSet names;
    names.Reserve("index");
    Json entries = Json::array();
    const std::string prefix = folder + "/";
    FolderFiles files;
    VisitEntries(
        stream, archive, type,
        [&](const TDatFileEntry& entry, const std::string& name, const auto& bytes) {
            const std::string file =
                names.Claim(entry.FFileName + u"." + TextFromBytes(std::to_string(entry.FType))) +
                ".bin";
            if (!files.Write(prefix + file, bytes.data, bytes.size)) return false;
            entries.push_back({{"name", name}, {"type", entry.FType}, {"file", file}});
            return true;
        });
    if (ExitStatus() != 0) return;
    Json index;
    index["archive"] =
        BytesFromText(TextFromFileSystemPath(FileSystemPath(ArgText(archive)).filename()));
    index["entries"] = std::move(entries);
    const std::string text = index.dump(1) + "\n";
    files.Write(prefix + "index.json", reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void ExtractAllToStdout(const std::string& archive, std::optional<int> type) {
    StreamPtr stream = OpenInputStream(ArgText(archive));
    if (!stream) {
        Fail("cannot open archive " + archive);
        return;
    }
    std::string error;
    std::unique_ptr<OutputFile> out = OutputFile::Open("-", error);
    if (!out) {
        FailWrite("-", error);
        return;
    }
    // The entries before a damaged header go out too, as list writes the lines before it:
    // standard output is a stream, whose earlier bytes may have gone out already.
    try {
        VisitEntries(stream, archive, type,
                     [&](const TDatFileEntry&, const std::string&, const auto& bytes) {
                         return out->Write(bytes.data, bytes.size);
                     });
    } catch (const TStreamException&) {
        out->Commit();
        throw;
    }
    if (!out->Commit()) FailWrite("-", out->Error());
}

}  // namespace kelvarn::tool
