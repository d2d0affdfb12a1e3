// Registration of the general commands and the helpers they share: input files read
// whole, byte outputs (a file or standard output) and the palette option.
#include "tools/kelvarn/cmd_general.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "graphics/palette.h"
#include "platform/output_file.h"
#include "tools/kelvarn/commands.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

// An OutputFile as a stream that can only be written. A failed write is remembered and
// the rest dropped, so that the command runs to its end; Close commits the file and
// fails with "cannot write NAME: REASON" when anything failed. A stream dropped without
// Close leaves no file.
class OutputFileStream : public TStream {
public:
    OutputFileStream(std::unique_ptr<OutputFile> file, std::string path)
        : file_(std::move(file)), path_(std::move(path)) {}
    int Pos() override { return pos_; }
    int Size() override { return pos_; }
    void Close() override {
        if (file_ && !file_->Commit()) FailWrite(path_, file_->Error());
        file_.reset();
    }
    int Write(const void* buffer, int count) override {
        if (count <= 0 || !file_) return 0;
        file_->Write(buffer, size_t(count));
        pos_ += count;
        return count;
    }

private:
    std::unique_ptr<OutputFile> file_;
    std::string path_;
    int pos_ = 0;
};

}  // namespace

void AddGeneralCommands(CLI::App& app) {
    AddRunLengthCommands(app);
    AddPlanarCommands(app);
    AddPictureCommands(app);
}

MemoryStreamPtr LoadInputFile(const std::string& path) {
    StreamPtr in = OpenInputStream(ArgText(path));
    if (!in) {
        Fail("cannot open " + path);
        return nullptr;
    }
    auto stream = std::make_shared<TMemoryStream>(in->Size());
    stream->SetSize(in->ReadBytes(stream->Data(), in->Size()));
    in->Close();
    return stream;
}

StreamPtr OpenByteOutput(const std::string& path) {
    if (!BinaryOutputAllowed(path)) return nullptr;
    std::string error;
    std::unique_ptr<OutputFile> file = OutputFile::Open(path, error);
    if (!file) {
        FailWrite(path, error);
        return nullptr;
    }
    return std::make_shared<OutputFileStream>(std::move(file), path);
}

void AddPaletteOption(CLI::App& command, std::string& palette) {
    command
        .add_option("--palette", palette,
                    "palette of the colour numbers: default (plane 0 blue, 1 green, 2 red, "
                    "3 intensity) or game (plane 0 intensity, 1 red, 2 green, 3 blue)")
        ->check(CLI::IsMember({"default", "game"}))
        ->capture_default_str();
}

const Palette& NamedPalette(const std::string& name) {
    return name == "game" ? GamePalette() : DefaultPalette();
}

}  // namespace kelvarn::tool
