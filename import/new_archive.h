// Writing NEW.DAT beside ARCHIVE: refused when both name one file, written under a
// temporary name and renamed when complete, so a failure leaves nothing under NEW.DAT.
#pragma once

#include <optional>
#include <string>

#include "archive/lzw_encoder.h"

namespace kelvarn {

// "OUTPUT is the archive ARCHIVE itself; write the new archive to another file" when
// output leads to the archive's file (also through links); nullopt otherwise.
std::optional<std::string> SameFileRefusal(const std::string& archive, const std::string& output);

// Checks SameFileRefusal and refuses an output that exists as anything but a regular
// file (a device, a folder), then writes bytes to output as an OutputFile (a temporary
// file made afresh in its folder, synced and renamed over output; a symbolic link of that
// name is replaced, never followed); the message of what went wrong
// ("cannot write OUTPUT: REASON"), or nullopt. Nothing is left under a temporary name,
// and the temporary files of output's name that an earlier, killed import left in its
// folder are removed first (RemoveStaleTemporaryFiles).
std::optional<std::string> WriteNewArchive(const std::string& archive, const std::string& output,
                                           const Bytes& bytes);

}  // namespace kelvarn
