// The commands of the general group (run-length streams, planar data, picture files),
// split over three files, and the helpers they share.
#pragma once

#include <string>

#include "archive/memory_stream.h"
#include "archive/stream.h"
#include "graphics/palette.h"

namespace CLI {
class App;
}

namespace kelvarn::tool {

void AddRunLengthCommands(CLI::App& app);  // rle, rleb, rlew
void AddPlanarCommands(CLI::App& app);     // planar
void AddPictureCommands(CLI::App& app);    // pic, pics, rle-picture

// The whole file in a memory stream at position 0, so that the decoders read bytes past
// its end as 0, as they do on archive entries. Null, with a message, when it cannot be
// opened.
MemoryStreamPtr LoadInputFile(const std::string& path);

// A stream to write bytes to as an OutputFile (standard output for "" and "-"). Its
// Close completes the file, or fails with "cannot write NAME: REASON"; dropped without
// Close it leaves nothing. Null, with that message, when the output cannot be opened;
// null too, refused by BinaryOutputAllowed, for standard output on a terminal.
StreamPtr OpenByteOutput(const std::string& path);

// The --palette option of the 16-colour commands: "default" or "game".
void AddPaletteOption(CLI::App& command, std::string& palette);

// The palette the --palette option names: GamePalette for "game", else DefaultPalette.
const Palette& NamedPalette(const std::string& name);

}  // namespace kelvarn::tool
