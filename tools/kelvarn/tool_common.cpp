// Exit status, number arguments, input checks and output writing for the kelvarn tool.
#include "tools/kelvarn/tool_common.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <memory>
#include <vector>

#include "archive/dat_directory.h"
#include "archive/stream.h"
#include "platform/data_files.h"
#include "platform/output_file.h"
#include "platform/png_io.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "scene/flag_digits.h"

namespace kelvarn::tool {

namespace {

// Whether the file opens for reading; fails with the message when it does not.
bool InputOpens(const std::string& path, const std::string& failure) {
    // Opens and closes the file without reading it, so a later read can still fail and needs its
    // own check.
    StreamPtr stream = OpenInputStream(ArgText(path));
    if (!stream) {
        Fail(failure);
        return false;
    }
    stream->Close();
    return true;
}

}  // namespace

// Returns a reference to one static value that callers assign to. The last assignment wins: a Fail
// after FailDamaged turns 255 back into 1.
int& ExitStatus() {
    static int status = 0;
    return status;
}

void Fail(const std::string& message) {
    const std::string line = ForStream(StandardStream::Error, message);
    std::fprintf(stderr, "kelvarn: %s\n", line.c_str());
    ExitStatus() = 1;
}

// Holds the bare tool name until a caller assigns the full command path, which FailArgument then
// quotes in its help line.
std::string& RunningCommand() {
    static std::string path = "kelvarn";
    return path;
}

std::string TryHelpLine(const std::string& commandPath) {
    return "Try '" + commandPath + " --help' for more information.\n";
}

void FailArgument(const std::string& message) {
    Fail(message);
    std::fputs(TryHelpLine(RunningCommand()).c_str(), stderr);
}

bool BinaryOutputAllowed(const std::string& path) {
    // The terminal matters only when the path stands for standard output; a named file passes
    // without that test.
    if ((!path.empty() && path != "-") || !IsTerminal(StandardStream::Output)) return true;
    FailArgument(
        "refusing to write binary data to a terminal; give -o FILE or redirect "
        "standard output (> FILE or | COMMAND)");
    return false;
}

std::string ForError(const Text& text) {
    return ForStream(StandardStream::Error, DisplayUtf8(text));
}

std::string Plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

void Warn(const std::string& message) {
    const std::string line = ForStream(StandardStream::Error, message);
    std::fprintf(stderr, "kelvarn: warning: %s\n", line.c_str());
}

// Prints by itself instead of calling Fail, which would set the status to 1.
void FailDamaged(const std::string& archive, const std::string& problem) {
    const std::string line = ForStream(StandardStream::Error, archive + ": " + problem);
    std::fprintf(stderr, "kelvarn: %s\n", line.c_str());
    ExitStatus() = 255;
}

// Catches TDatDamageException alone; other exceptions pass through to the caller. True means that
// the body ran without such damage, not that it succeeded: a body that called Fail and returned
// still gives true, with the exit status set.
bool OnArchive(const std::string& archive, const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const TDatDamageException& e) {
        FailDamaged(archive, "not a DAT archive, or damaged (" + e.Describe() + ")");
        return false;
    }
}

std::optional<int64_t> NumberArgument(const std::string& text, const std::string& option,
                                      int64_t lo, int64_t hi) {
    std::optional<int64_t> value = ParseNumber(text);
    // Both bounds are allowed values. Text that is no number and a number out of range get the
    // same message, which names the range.
    if (!value || *value < lo || *value > hi) {
        FailArgument(option + " must be a number from " + std::to_string(lo) + " to " +
                     std::to_string(hi) + ": " + text);
        return std::nullopt;
    }
    return value;
}

std::optional<int> IntArgument(const std::string& text, const std::string& option) {
    std::optional<int64_t> value = ParseNumber(text);
    // The range is checked on the 64-bit value before the cast, so the narrowing cannot change the
    // number.
    if (!value || *value < INT_MIN || *value > INT_MAX) {
        FailArgument(option + " must be a number: " + text);
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

bool CanOpenArchive(const std::string& path) {
    return InputOpens(path, "cannot open archive " + path);
}
bool CanOpenInput(const std::string& path) {
    return InputOpens(path, "cannot open " + path);
}

// Both limits must hold, the side and the total: 16384 x 16384 keeps to the side limit but has
// 268435456 pixels, four times the total allowed. The 64-bit parameters let oversized dimensions
// arrive here unwrapped.
bool PictureFits(int64_t width, int64_t height, const std::string& context) {
    if (FitsPixelImage(width, height)) return true;
    Fail(context + ": a picture of " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels is larger than the limit of " + std::to_string(kMaxPixelImageSide) +
         " pixels a side and " + std::to_string(kMaxPixelImagePixels) + " pixels");
    return false;
}

std::string ForOutput(const std::string& path, std::string_view text) {
    const bool toStdout = path.empty() || path == "-";
    return toStdout ? ForStream(StandardStream::Output, text) : std::string(text);
}

std::string OutputName(const std::string& path) {
    return path.empty() || path == "-" ? "standard output" : path;
}

void FailWrite(const std::string& path, const std::string& reason) {
    Fail("cannot write " + OutputName(path) + ": " + reason);
}

namespace {

bool WriteWith(const std::string& path, const std::function<bool(OutputFile&)>& write,
               OutputFile::Link link, bool durable) {
    std::string error;
    std::unique_ptr<OutputFile> out = OutputFile::Open(path, error, link);
    // The chain stops at the first failure, so a file is committed only after its write succeeded.
    // The durable flag chooses between Commit and the quicker CommitCopy.
    if (out && write(*out) && (durable ? out->Commit() : out->CommitCopy())) return true;
    // Without an OutputFile the reason is the one Open left in error; otherwise the object holds
    // it, so it is read before out is destroyed.
    FailWrite(path, out ? out->Error() : error);
    return false;
}

}  // namespace

bool WriteOutputWith(const std::string& path, const std::function<bool(OutputFile&)>& write,
                     OutputFile::Link link) {
    return WriteWith(path, write, link, true);
}

bool WriteOutput(const std::string& path, const void* data, size_t size, OutputFile::Link link) {
    // Capturing by reference is fine here because WriteWith calls the function before it returns.
    return WriteWith(
        path, [&](OutputFile& out) { return out.Write(data, size); }, link, true);
}

bool WriteCopyOutput(const std::string& path, const void* data, size_t size) {
    return WriteWith(
        path, [&](OutputFile& out) { return out.Write(data, size); }, OutputFile::Link::Follow,
        false);
}

bool PictureOutputArgument(const std::string& path) {
    if (path == "-") {
        FailArgument("cannot write a PNG picture to standard output (-o -); give -o a file name");
        return false;
    }
    // The length test keeps size() - 4 from wrapping round; a shorter name gives an empty
    // extension and so gets the warning.
    std::string extension = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
    // tolower is undefined for negative values other than EOF, which a plain char can hold for
    // bytes above 127, hence the cast to unsigned char.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension != ".png")
        Warn(path + " does not end in .png; the picture is written as a PNG all the same");
    return true;
}

bool WritePicture(const PixelImage& image, const std::string& path, PngFormat format) {
    const std::vector<uint8_t> bytes = EncodePng(image, format);
    // An empty result is how a failed encoding shows; it is caught here so that no empty file is
    // written.
    if (bytes.empty()) {
        Fail("cannot encode the picture as PNG for " + OutputName(path));
        return false;
    }
    return WriteOutput(path, bytes.data(), bytes.size());
}

ImagePtr LoadToolFlagDigits() {
    const Text path = FindDataFile(u"hexdigits.png");
    // Null covers two cases, no file found and a file that gave no digits; the warning below tells
    // them apart by whether path is empty.
    if (ImagePtr digits = path.empty() ? nullptr : LoadFlagDigits(path, 0)) return digits;
    std::string where;
    for (const Text& dir : DataDirectories())
        where += (where.empty() ? "" : " or ") + BytesFromText(dir);
    // A warning, not a failure: the exit status stays as it is and the caller goes on with a null
    // image.
    Warn("the flag overlay cannot be drawn: " +
         (path.empty() ? "no hexdigits.png in " + (where.empty() ? "the program's folder" : where)
                       : BytesFromText(path) + " holds fewer than 16 digit cells of 8 x 8"));
    return nullptr;
}

}  // namespace kelvarn::tool
