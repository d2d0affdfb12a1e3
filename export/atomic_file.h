// Files written under a temporary name in their own folder and renamed into place when
// complete, so that no half-written file ever carries its final name.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kelvarn {

// What a failed write reports: "cannot write PATH: REASON" (REASON from strerror), or
// the fact that the write was called off.
struct WriteFailure {
    std::string message;
    bool cancelled = false;
};

// Writes the temporary file whose path it is given; returns 0 on success or the errno
// value of the failure (any non-zero value when none is known).
using TemporaryWriter = std::function<int(const std::string& temporaryPath)>;

// Has write make the file under a temporary name in path's folder (".NAME.PID.tmp"),
// then renames it to path (a link of that name is replaced, never followed). When write
// fails, the rename fails, or cancel (may be null) is set before the rename, the
// temporary file is removed and path is left as it was. For writers that make the file
// themselves (a new archive, created afresh); bytes in memory go through
// WriteBytesAtomically.
std::optional<WriteFailure> WriteFileAtomically(const std::string& path,
                                                const TemporaryWriter& write,
                                                const std::atomic<bool>* cancel);

// Writes the bytes as an OutputFile (platform/output_file.h): under a temporary name in
// path's folder, renamed to path when complete; every write, the sync, the close and the
// rename are checked. When one fails, or cancel (may be null) is set before the rename,
// the temporary file is removed and path is left as it was.
std::optional<WriteFailure> WriteBytesAtomically(const std::string& path, std::string_view bytes,
                                                 const std::atomic<bool>* cancel);

// "cannot write PATH: REASON" for errno value error.
std::string CannotWrite(const std::string& path, int error);

}  // namespace kelvarn
