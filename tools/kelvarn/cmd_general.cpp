// Registration of the general commands and the helpers they share: input files read
// whole, byte outputs (a file or standard output) and the palette option.
#include "tools/kelvarn/cmd_general.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "graphics/palette.h"
#include "tools/kelvarn/commands.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

// Standard output as a stream that can only be written. Flush and Close raise
// TStreamWriteException when standard output has refused bytes (a full disk, a closed
// pipe), so that the command ends with status 255 instead of success.
class StdoutStream : public TStream {
public:
    int Pos() override { return pos_; }
    int Size() override { return pos_; }
    void Flush() override {
        if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) throw TStreamWriteException();
    }
    void Close() override { Flush(); }
    int Write(const void* buffer, int count) override {
        if (count <= 0) return 0;
        const size_t n = std::fwrite(buffer, 1, size_t(count), stdout);
        pos_ += int(n);
        return int(n);
    }

private:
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
    auto stream = std::make_shared<TMemoryStream>();
    stream->FBuffer.assign(size_t(in->Size()), 0);
    stream->FSize = in->ReadBytes(stream->FBuffer.data(), in->Size());
    in->Close();
    return stream;
}

StreamPtr OpenByteOutput(const std::string& path) {
    if (path.empty() || path == "-") return std::make_shared<StdoutStream>();
    StreamPtr stream = OpenOutputStream(ArgText(path));
    if (!stream) Fail("cannot write " + path);
    return stream;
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
