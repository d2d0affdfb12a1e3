// Helpers shared by the commands of the kelvarn tool: the exit status, argument texts and
// numbers, inputs that must open, writing results, and the flag digits beside the tool.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "archive/level_reference.h"
#include "archive/text.h"
#include "platform/image.h"
#include "platform/output_file.h"
#include "platform/pixel_image.h"
#include "platform/png_io.h"

namespace kelvarn::tool {

// The status main returns: 0 unless a command set another.
int& ExitStatus();
// Prints "kelvarn: MESSAGE" on standard error and sets the exit status to 1.
void Fail(const std::string& message);
// The command that runs, as typed ("kelvarn", "kelvarn extract", "kelvarn rle decode").
std::string& RunningCommand();
// "Try 'COMMAND --help' for more information." and a line end.
std::string TryHelpLine(const std::string& commandPath);
// Fail for wrong arguments: the message, then the help line of the running command.
void FailArgument(const std::string& message);
// Whether binary bytes may be written to path: true for a file, a pipe or a redirect;
// false, failing with the hint of -o FILE or a redirect, when path is "" or "-" and
// standard output is a terminal.
bool BinaryOutputAllowed(const std::string& path);

// A command-line argument as a text (its bytes as characters, like paths).
inline Text ArgText(const std::string& arg) {
    return TextFromBytes(arg);
}

// EntryNameArgument and ParseNumber: archive/level_reference.h.

// The number in text (decimal or 0x hexadecimal) when it lies in lo..hi; otherwise
// fails with a message that names the option and the range.
std::optional<int64_t> NumberArgument(const std::string& text, const std::string& option,
                                      int64_t lo, int64_t hi);
// The number in text when it fits an int; otherwise fails with "OPTION must be a number".
std::optional<int> IntArgument(const std::string& text, const std::string& option);

// A text from the file system or an archive (bytes as characters) as standard error
// shows it: DisplayUtf8, with control characters as \xNN when standard error is a
// terminal (ForStream), the path of every message, warning and progress line.
std::string ForError(const Text& text);

// Prints "kelvarn: warning: MESSAGE" on standard error; the status stays as it is.
void Warn(const std::string& message);

// "N ONE" or "N MANY": "1 cell", "3 cells".
std::string Plural(int n, const char* one, const char* many);
// Prints "kelvarn: ARCHIVE: PROBLEM" on standard error and sets the exit status to 255,
// the status of an archive that cannot be read.
void FailDamaged(const std::string& archive, const std::string& problem);
// Runs body; a broken chain of entry headers (TDatDamageException) ends it with
// "kelvarn: ARCHIVE: not a DAT archive, or damaged (an entry reaches past the end at
// offset N)" and status 255. False when it did.
bool OnArchive(const std::string& archive, const std::function<void()>& body);

// Whether the file opens for reading; fails with "cannot open archive PATH" (for an
// archive) or "cannot open PATH" (for any other input) when it does not.
bool CanOpenArchive(const std::string& path);
bool CanOpenInput(const std::string& path);

// Whether a picture of width x height pixels can be made; otherwise fails with "a
// picture of W x H pixels is larger than the limit of 16384 pixels a side and 67108864
// pixels", after the context given (a file name or an image).
bool PictureFits(int64_t width, int64_t height, const std::string& context);

// The text as it goes to the output: when that is standard output and a terminal,
// control characters show as \xNN (EscapeControls); files and pipes get it unchanged.
std::string ForOutput(const std::string& path, std::string_view text);

// "standard output" for the paths "" and "-", else the path.
std::string OutputName(const std::string& path);
// Fails with "cannot write NAME: REASON" (REASON the strerror text).
void FailWrite(const std::string& path, const std::string& reason);

// Writes bytes as an OutputFile: to standard output when path is "" or "-", to a device
// or pipe directly, to a regular file under a temporary name renamed when complete
// (with Link::Replace, as a file inside a folder: whatever has the name is replaced).
// False, with "cannot write NAME: REASON", when any write, flush, close or the rename
// fails; no half-written file is then left under the name.
bool WriteOutput(const std::string& path, const void* data, size_t size,
                 OutputFile::Link link = OutputFile::Link::Follow);
// The same for a copy of what another file holds, made again each time it is needed (the
// map of `tiled --read`): a regular file takes its name without waiting for the disk
// (OutputFile::CommitCopy).
bool WriteCopyOutput(const std::string& path, const void* data, size_t size);
// The same as WriteOutput for an output that write fills (it returns false when a write
// failed).
bool WriteOutputWith(const std::string& path, const std::function<bool(OutputFile&)>& write,
                     OutputFile::Link link = OutputFile::Link::Follow);

// Checks the -o of a command that writes a PNG picture before any work is done: fails
// (false) for "-", since a picture is written to a file only; warns on standard error
// when the name does not end in .png (in any letter case) and gives true.
bool PictureOutputArgument(const std::string& path);

// Writes the picture as PNG (RGBA, alpha kept exactly, unless format says otherwise) in
// the way of WriteOutput.
bool WritePicture(const PixelImage& image, const std::string& path,
                  PngFormat format = PngFormat::Rgba);

// The digit cells of the flag overlay from hexdigits.png in the programs' data folders
// (beside the tool, then the installed share/kelvarn), hard-edged.
// Absent when the file is in neither or holds fewer than 16 cells: a warning then says
// that the overlay cannot be drawn and where the file was looked for, and the overlay
// draws nothing.
ImagePtr LoadToolFlagDigits();

}  // namespace kelvarn::tool
